// Size of the shared segment that pipes and alerts live in; the request hook
// reserves exactly this much when the library is preloaded.
#pragma once

#include <cstddef>

namespace velmic::shmem {

inline constexpr std::size_t SHMEMMSGSZ = 30720;

} // namespace velmic::shmem
