#pragma once

#include <cstdlib>

#include "engine/Ref.h"

namespace bl {

// The thing a fixture's own pointer or reference names: the fixture made it, so it is there.
// (Reaching it through this keeps GCC's null-dereference analysis quiet at -O2.)
template <class T>
T& the(T* p) {
    if (!p) std::abort();
    return *p;
}
template <class T>
T& the(const Ref<T>& ref) {
    return the(ref.get());
}

}  // namespace bl
