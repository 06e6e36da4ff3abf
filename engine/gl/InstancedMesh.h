#pragma once
// One mesh drawn many times in one call: a static vertex and index buffer, and per-instance data
// streamed each frame. The instance buffers are a ring of three, so a frame never writes into a
// buffer the GPU may still be reading; each grows only when a frame needs more than it holds,
// and the CPU-side staging keeps its capacity, so a steady frame allocates nothing.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "engine/gl/GlApi.h"

namespace wg::gl {

class InstancedMesh {
public:
    InstancedMesh() = default;
    ~InstancedMesh();
    InstancedMesh(const InstancedMesh&) = delete;
    InstancedMesh& operator=(const InstancedMesh&) = delete;

    // `vertexComponents` are the float counts of the per-vertex attributes (locations 0, 1, ...);
    // `instanceComponents` those of the per-instance ones, from `firstInstanceLocation` on.
    void Create(const void* vertices, std::size_t vertexBytes, const uint16_t* indices, std::size_t indexCount,
                std::initializer_list<int> vertexComponents, int firstInstanceLocation,
                std::initializer_list<int> instanceComponents);
    void Release();

    // Floats of one instance.
    int InstanceFloats() const { return _instanceFloats; }
    // The frame's instance data; cleared by Begin, filled by the caller.
    std::vector<float>& Staging() { return _staging; }
    void Begin() { _staging.clear(); }
    int InstanceCount() const { return _instanceFloats > 0 ? static_cast<int>(_staging.size()) / _instanceFloats : 0; }
    int Triangles() const { return static_cast<int>(_indexCount / 3); }

    // Uploads the staging and draws every instance with the bound program; false when empty.
    bool Draw();

private:
    static constexpr std::size_t kRing = 3;
    GLuint _vertexBuffer = 0;
    GLuint _indexBuffer = 0;
    std::array<GLuint, kRing> _instanceBuffers{};
    std::array<GLuint, kRing> _vertexArrays{};
    std::array<std::size_t, kRing> _capacityBytes{};
    std::size_t _slot = 0;
    std::size_t _indexCount = 0;
    int _instanceFloats = 0;
    std::vector<float> _staging;
};

} // namespace wg::gl
