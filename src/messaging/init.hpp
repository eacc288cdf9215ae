// Messaging's part of loading the library.
#pragma once

namespace velmic::messaging {

// Defines messaging's settings and registers its shared memory and callback.
void init();

} // namespace velmic::messaging
