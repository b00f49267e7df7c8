#pragma once
// Where a backend keeps its copy of a mesh or texture. The scene-side classes own the slot;
// only the backend knows what is inside.
#include <cstdint>
#include <memory>

namespace tx {

class GpuResource {
public:
    virtual ~GpuResource() = default;
    uint64_t version = 0;  // the version of the data last uploaded
    uint32_t device = 0;   // which device (context) made it: a new context cannot use it
};

using GpuSlot = std::unique_ptr<GpuResource>;

}  // namespace tx
