// The client connection's authenticated identity and method, which moved
// from Port to ClientConnectionInfo in PostgreSQL 16.
#pragma once

#include "frame/pg.hpp"

extern "C" {
#include "libpq/hba.h"
#include "libpq/libpq-be.h"
#if PG_VERSION_NUM >= 160000
#include "miscadmin.h"
#endif
}

namespace velmic::frame {

// The identity the client authenticated as when the method vouches for an
// operating-system user (peer or ident), else nullptr.
[[nodiscard]] inline const char *client_os_user()
{
#if PG_VERSION_NUM >= 160000
    if (MyClientConnectionInfo.authn_id == nullptr)
        return nullptr;
    const UserAuth method = MyClientConnectionInfo.auth_method;
    if (method != uaPeer && method != uaIdent)
        return nullptr;
    return MyClientConnectionInfo.authn_id;
#else
    if (MyProcPort == nullptr || MyProcPort->authn_id == nullptr || MyProcPort->hba == nullptr)
        return nullptr;
    const UserAuth method = MyProcPort->hba->auth_method;
    if (method != uaPeer && method != uaIdent)
        return nullptr;
    return MyProcPort->authn_id;
#endif
}

} // namespace velmic::frame
