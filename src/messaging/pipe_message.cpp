// dbms_pipe's message buffers: typed items packed into the session's output
// buffer, and unpacked in order from the message a receive took.

#include <cstring>

#include "frame/callconv.hpp"
#include "frame/settings.hpp"
#include "frame/subsystem.hpp"
#include "messaging/pipe_message.hpp"

extern "C" {
#include "catalog/pg_type.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "miscadmin.h"
#include "utils/date.h"
#include "utils/fmgrprotos.h"
#include "utils/numeric.h"
#include "utils/timestamp.h"
}

namespace velmic::messaging {

Message *output_buffer = nullptr;
Message *input_buffer = nullptr;
Message *input_storage = nullptr;

// Clears everything after the header, so that items are padded with zeros.
void init_buffer(Message *buf)
{
    std::memset(reinterpret_cast<char *>(buf) + sizeof(Message), 0, LOCALMSGSZ - sizeof(Message));
    buf->size = sizeof(Message);
    buf->items_count = 0;
    buf->next = first_item(buf);
}

// Registered for DISCARD ALL by the first pack or receive.
void reset_buffers()
{
    if (output_buffer != nullptr)
        pfree(output_buffer);
    output_buffer = nullptr;
    input_buffer = nullptr;
}

// Allocated where no error can leave it half-made.
Message *check_buffer()
{
    if (output_buffer != nullptr)
        return output_buffer;
    frame::on_discard_all(reset_buffers);
    auto *buf = static_cast<Message *>(MemoryContextAllocExtended(TopMemoryContext, LOCALMSGSZ, MCXT_ALLOC_NO_OOM));
    if (buf == nullptr)
        ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory"),
                        errdetail("Failed while allocation block %d bytes in memory.", LOCALMSGSZ)));
    init_buffer(buf);
    output_buffer = buf;
    return buf;
}

namespace {

// Padded payload length of an item.
[[nodiscard]] constexpr int32 padded(int32 size)
{
    return size > 0 ? static_cast<int32>(TYPEALIGN(8, size)) : 0;
}

// Where an item's payload begins.
[[nodiscard]] char *item_payload(MessageItem *item)
{
    return reinterpret_cast<char *>(item) + sizeof(MessageItem);
}

// The item after this one.
[[nodiscard]] MessageItem *next_item(MessageItem *item)
{
    return reinterpret_cast<MessageItem *>(item_payload(item) + padded(item->size));
}

// Appends one item; size -1 packs a NULL of that type.
void pack_field(Message *buf, ItemType type, int32 size, const void *data, Oid tuple_type)
{
    const int32 len = static_cast<int32>(sizeof(MessageItem)) + padded(size);
    if (static_cast<int64>(TYPEALIGN(8, buf->size)) + len > MAX_MESSAGE_SIZE)
        ereport(ERROR, (errcode(ERRCODE_OUT_OF_MEMORY), errmsg("out of memory"),
                        errdetail("Packed message is bigger than local buffer."),
                        errhint("Increase LOCALMSGSZ in 'pipe' and recompile library.")));
    MessageItem *item = buf->next != nullptr ? buf->next : first_item(buf);
    item->size = size;
    item->type = static_cast<int32>(type);
    item->tuple_type = tuple_type;
    item->origin = type == ItemType::text     ? GetDatabaseEncoding()
                   : type == ItemType::record ? static_cast<int32>(MyDatabaseId)
                                              : 0;
    if (size > 0)
        std::memcpy(item_payload(item), data, size);
    buf->size += len;
    buf->items_count++;
    buf->next = next_item(item);
}

// Packs a value of a by-reference type from its payload bytes.
void pack_varlena(FunctionCallInfo fcinfo, ItemType type)
{
    Message *buf = check_buffer();
    if (PG_ARGISNULL(0)) {
        pack_field(buf, type, -1, nullptr, InvalidOid);
        return;
    }
    std::string_view v = frame::text_arg(fcinfo, 0);
    pack_field(buf, type, static_cast<int32>(v.size()), v.data(), InvalidOid);
}

// Packs a numeric, read fully de-toasted.
void pack_numeric(Datum value, bool isnull)
{
    Message *buf = check_buffer();
    if (isnull) {
        pack_field(buf, ItemType::number, -1, nullptr, InvalidOid);
        return;
    }
    struct varlena *v = PG_DETOAST_DATUM(value);
    pack_field(buf, ItemType::number, static_cast<int32>(VARSIZE(v) - VARHDRSZ), VARDATA(v), InvalidOid);
}

// Packs argument 0, an integer, as a number item made by to_numeric.
void pack_as_numeric(FunctionCallInfo fcinfo, PGFunction to_numeric)
{
    if (PG_ARGISNULL(0))
        pack_numeric(0, true);
    else
        pack_numeric(DirectFunctionCall1(to_numeric, PG_GETARG_DATUM(0)), false);
}

// Packs argument 0 as an item of a fixed-size type; value is read by the
// caller, and only used when the argument is not NULL.
template <typename T>
void pack_fixed(FunctionCallInfo fcinfo, ItemType type, T value)
{
    Message *buf = check_buffer();
    if (PG_ARGISNULL(0))
        pack_field(buf, type, -1, nullptr, InvalidOid);
    else
        pack_field(buf, type, sizeof(value), &value, InvalidOid);
}

// A text item's bytes in this database's encoding; raises the server's
// conversion error when a character has no equivalent here.
Datum text_in_database_encoding(const char *data, int32 size, int encoding)
{
    const int here = GetDatabaseEncoding();
    if (encoding == here || !PG_VALID_BE_ENCODING(encoding))
        return PointerGetDatum(cstring_to_text_with_len(data, size));
    auto *src = reinterpret_cast<unsigned char *>(const_cast<char *>(data));
    auto *conv = reinterpret_cast<char *>(pg_do_encoding_conversion(src, size, encoding, here));
    if (conv == data)
        return PointerGetDatum(cstring_to_text_with_len(data, size));
    return PointerGetDatum(cstring_to_text(conv));
}

// A date payload as a datum.
[[nodiscard]] Datum data_date(const char *data)
{
    DateADT d;
    std::memcpy(&d, data, sizeof(d));
    return DateADTGetDatum(d);
}

// A timestamp payload as a datum.
[[nodiscard]] Datum data_timestamp(const char *data)
{
    Timestamp t;
    std::memcpy(&t, data, sizeof(t));
    return TimestampGetDatum(t);
}

// Takes the next item of the expected type from the input buffer; the item
// stays when the type does not match or its value cannot be made.
Datum unpack(FunctionCallInfo fcinfo, ItemType expected)
{
    Message *buf = input_buffer;
    if (buf == nullptr || buf->items_count <= 0 || buf->next == nullptr ||
        buf->next->type == static_cast<int32>(ItemType::none))
        PG_RETURN_NULL();
    MessageItem *item = buf->next;
    // A date item unpacks as a timestamp and the other way round, converted
    // as a cast would: a migrated DATE is packed as one and unpacked as the other.
    const auto type = static_cast<ItemType>(item->type);
    const bool datetime = (expected == ItemType::date || expected == ItemType::timestamp) &&
                          (type == ItemType::date || type == ItemType::timestamp);
    if (type != expected && !datetime)
        ereport(ERROR, (errcode(ERRCODE_DATATYPE_MISMATCH), errmsg("datatype mismatch"),
                        errdetail("unpack unexpected type: %d", item->type)));

    Datum result = 0;
    const bool isnull = item->size < 0;
    if (!isnull) {
        char *data = item_payload(item);
        switch (expected) {
        case ItemType::text:
            result = text_in_database_encoding(data, item->size, item->origin);
            break;
        case ItemType::number:
        case ItemType::bytea:
            result = PointerGetDatum(cstring_to_text_with_len(data, item->size));
            break;
        case ItemType::date:
            result =
                type == ItemType::date ? data_date(data) : DirectFunctionCall1(timestamp_date, data_timestamp(data));
            break;
        case ItemType::timestamp:
            result = type == ItemType::timestamp ? data_timestamp(data)
                                                 : DirectFunctionCall1(date_timestamp, data_date(data));
            break;
        case ItemType::record: {
            if (static_cast<Oid>(item->origin) != MyDatabaseId)
                ereport(ERROR, (errcode(ERRCODE_FEATURE_NOT_SUPPORTED),
                                errmsg("a row can only be unpacked in the database it was packed in"),
                                errdetail("Its composite type belongs to that database.")));
            // record_recv writes a terminating zero after each column it
            // reads, the last one just past the payload: give it a copy
            // with room for that byte.
            char *copy = static_cast<char *>(palloc(item->size + 1));
            std::memcpy(copy, data, item->size);
            copy[item->size] = '\0';
            StringInfoData si;
            si.data = copy;
            si.len = item->size;
            si.maxlen = item->size + 1;
            si.cursor = 0;
            LOCAL_FCINFO(locfcinfo, 3);
            InitFunctionCallInfoData(*locfcinfo, fcinfo->flinfo, 3, InvalidOid, nullptr, nullptr);
            locfcinfo->args[0].value = PointerGetDatum(&si);
            locfcinfo->args[0].isnull = false;
            locfcinfo->args[1].value = ObjectIdGetDatum(item->tuple_type);
            locfcinfo->args[1].isnull = false;
            locfcinfo->args[2].value = Int32GetDatum(-1);
            locfcinfo->args[2].isnull = false;
            result = record_recv(locfcinfo);
            break;
        }
        default:
            elog(ERROR, "unexpected type: %d", item->type);
        }
    }
    buf->items_count--;
    buf->next = buf->items_count > 0 ? next_item(item) : nullptr;
    if (buf->items_count == 0)
        input_buffer = nullptr;
    if (isnull)
        PG_RETURN_NULL();
    return result;
}

// Oracle's next_item_type code of an item type: a timestamp is Oracle's
// DATE; a row, which Oracle cannot pack, keeps its own code.
[[nodiscard]] constexpr int32 oracle_item_type(int32 type)
{
    switch (static_cast<ItemType>(type)) {
    case ItemType::number:
        return 6;
    case ItemType::text:
        return 9;
    case ItemType::date:
    case ItemType::timestamp:
        return 12;
    case ItemType::bytea:
        return 23;
    default:
        return type;
    }
}

} // namespace
} // namespace velmic::messaging

using namespace velmic::messaging;
namespace frame = velmic::frame;

// dbms_pipe.pack_message(text): appends a text item.
VELMIC_FUNCTION(dbms_pipe_pack_message_text)
{
    pack_varlena(fcinfo, ItemType::text);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(bytea): appends a bytea item.
VELMIC_FUNCTION(dbms_pipe_pack_message_bytea)
{
    pack_varlena(fcinfo, ItemType::bytea);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(numeric): appends a number item.
VELMIC_FUNCTION(dbms_pipe_pack_message_number)
{
    pack_numeric(PG_ARGISNULL(0) ? 0 : PG_GETARG_DATUM(0), PG_ARGISNULL(0));
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(integer): appends the value as a number item.
VELMIC_FUNCTION(dbms_pipe_pack_message_integer)
{
    pack_as_numeric(fcinfo, int4_numeric);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(bigint): appends the value as a number item.
VELMIC_FUNCTION(dbms_pipe_pack_message_bigint)
{
    pack_as_numeric(fcinfo, int8_numeric);
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(date): appends a date item.
VELMIC_FUNCTION(dbms_pipe_pack_message_date)
{
    pack_fixed<DateADT>(fcinfo, ItemType::date, PG_ARGISNULL(0) ? 0 : PG_GETARG_DATEADT(0));
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(timestamp): appends a timestamp item.
VELMIC_FUNCTION(dbms_pipe_pack_message_timestamp)
{
    pack_fixed<Timestamp>(fcinfo, ItemType::timestamp, PG_ARGISNULL(0) ? 0 : PG_GETARG_TIMESTAMP(0));
    PG_RETURN_VOID();
}

// dbms_pipe.pack_message(record): appends a row in its binary send form;
// record_send caches its column lookups in our call site.
VELMIC_FUNCTION(dbms_pipe_pack_message_record)
{
    Message *buf = check_buffer();
    if (PG_ARGISNULL(0)) {
        pack_field(buf, ItemType::record, -1, nullptr, InvalidOid);
        PG_RETURN_VOID();
    }
    HeapTupleHeader rec = PG_GETARG_HEAPTUPLEHEADER(0);
    const Oid tup_type = HeapTupleHeaderGetTypeId(rec);
    LOCAL_FCINFO(locfcinfo, 3);
    InitFunctionCallInfoData(*locfcinfo, fcinfo->flinfo, 3, InvalidOid, nullptr, nullptr);
    locfcinfo->args[0].value = PointerGetDatum(rec);
    locfcinfo->args[0].isnull = false;
    locfcinfo->args[1].value = ObjectIdGetDatum(tup_type);
    locfcinfo->args[1].isnull = false;
    locfcinfo->args[2].value = Int32GetDatum(-1);
    locfcinfo->args[2].isnull = false;
    bytea *data = DatumGetByteaP(record_send(locfcinfo));
    pack_field(buf, ItemType::record, static_cast<int32>(VARSIZE(data) - VARHDRSZ), VARDATA(data), tup_type);
    PG_RETURN_VOID();
}

// dbms_pipe.unpack_message_text(): the next item, which must be text.
VELMIC_FUNCTION(dbms_pipe_unpack_message_text)
{
    return unpack(fcinfo, ItemType::text);
}

// dbms_pipe.unpack_message_number(): the next item, which must be a number.
VELMIC_FUNCTION(dbms_pipe_unpack_message_number)
{
    return unpack(fcinfo, ItemType::number);
}

// dbms_pipe.unpack_message_date(): the next item, which must be a date.
VELMIC_FUNCTION(dbms_pipe_unpack_message_date)
{
    return unpack(fcinfo, ItemType::date);
}

// dbms_pipe.unpack_message_timestamp(): the next item, a timestamp.
VELMIC_FUNCTION(dbms_pipe_unpack_message_timestamp)
{
    return unpack(fcinfo, ItemType::timestamp);
}

// dbms_pipe.unpack_message_bytea(): the next item, which must be bytea.
VELMIC_FUNCTION(dbms_pipe_unpack_message_bytea)
{
    return unpack(fcinfo, ItemType::bytea);
}

// dbms_pipe.unpack_message_record(): the next item, which must be a row.
VELMIC_FUNCTION(dbms_pipe_unpack_message_record)
{
    return unpack(fcinfo, ItemType::record);
}

// dbms_pipe.next_item_type(): type code of the next item, 0 when none.
VELMIC_FUNCTION(dbms_pipe_next_item_type)
{
    if (input_buffer == nullptr || input_buffer->items_count <= 0 || input_buffer->next == nullptr)
        PG_RETURN_INT32(0);
    const int32 type = input_buffer->next->type;
    PG_RETURN_INT32(velmic::settings::oracle_mode() ? oracle_item_type(type) : type);
}

// dbms_pipe.reset_buffer(): drops both message buffers.
VELMIC_FUNCTION(dbms_pipe_reset_buffer)
{
    if (output_buffer != nullptr) {
        pfree(output_buffer);
        output_buffer = nullptr;
    }
    input_buffer = nullptr;
    PG_RETURN_VOID();
}
