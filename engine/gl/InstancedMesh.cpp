/*
 * Holds a fixed mesh on the GPU and draws it once per instance with data the caller rewrites.
 * Create records the attribute layout in one vertex array per ring slot. For each draw the caller
 * calls Begin, fills Staging with InstanceFloats values per instance, binds a program and calls
 * Draw, which uploads into the next slot and draws from it. GL work here needs a current context,
 * including the release of a created mesh.
 */
#include "engine/gl/InstancedMesh.h"

#include <algorithm>

namespace wg::gl {

namespace {

// Attribute pointers take byte offsets into the bound buffer as pointers.
const void* Offset(size_t bytes) { return reinterpret_cast<const void*>(bytes); }

} // namespace

InstancedMesh::~InstancedMesh() { Release(); }

void InstancedMesh::Create(const void* vertices, size_t vertexBytes, const uint16_t* indices, size_t indexCount,
                           std::initializer_list<int> vertexComponents, int firstInstanceLocation,
                           std::initializer_list<int> instanceComponents) {
    Release();
    _indexCount = indexCount;
    // The sums become the strides, as attributes are packed without gaps. Components {3, 3, 3}
    // give 9 floats, a stride of 36 bytes and offsets 0, 12 and 24.
    int vertexFloats = 0;
    for (int c : vertexComponents) vertexFloats += c;
    _instanceFloats = 0;
    for (int c : instanceComponents) _instanceFloats += c;

    glGenBuffers(1, &_vertexBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexBytes), vertices, GL_STATIC_DRAW);
    glGenBuffers(1, &_indexBuffer);
    glGenBuffers(static_cast<GLsizei>(kRing), _instanceBuffers.data());
    glGenVertexArrays(static_cast<GLsizei>(kRing), _vertexArrays.data());
    // glVertexAttribPointer records the buffer bound at that moment, so each instance buffer gets
    // its own vertex array and Draw only has to bind one.
    for (size_t slot = 0; slot < kRing; ++slot) {
        glBindVertexArray(_vertexArrays[slot]);
        // The index buffer binding is part of the vertex array's state and must be repeated for
        // each slot; the shared data is uploaded once, in slot 0.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, _indexBuffer);
        if (slot == 0)
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCount * sizeof(uint16_t)), indices,
                         GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, _vertexBuffer);
        GLuint location = 0;
        size_t offset = 0;
        for (int c : vertexComponents) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, c, GL_FLOAT, GL_FALSE, vertexFloats * static_cast<GLsizei>(sizeof(float)),
                                  Offset(offset));
            offset += static_cast<size_t>(c) * sizeof(float);
            ++location;
        }
        glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffers[slot]);
        location = static_cast<GLuint>(firstInstanceLocation);
        offset = 0;
        for (int c : instanceComponents) {
            glEnableVertexAttribArray(location);
            glVertexAttribPointer(location, c, GL_FLOAT, GL_FALSE, _instanceFloats * static_cast<GLsizei>(sizeof(float)),
                                  Offset(offset));
            // Divisor 1 advances the attribute once per instance instead of once per vertex.
            glVertexAttribDivisor(location, 1);
            offset += static_cast<size_t>(c) * sizeof(float);
            ++location;
        }
    }
    glBindVertexArray(0);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void InstancedMesh::Release() {
    // _vertexBuffer tells whether the GL objects exist, so a repeated Release does nothing.
    if (_vertexBuffer == 0) return;
    glDeleteVertexArrays(static_cast<GLsizei>(kRing), _vertexArrays.data());
    glDeleteBuffers(static_cast<GLsizei>(kRing), _instanceBuffers.data());
    glDeleteBuffers(1, &_vertexBuffer);
    glDeleteBuffers(1, &_indexBuffer);
    _vertexBuffer = _indexBuffer = 0;
    _instanceBuffers = {};
    _vertexArrays = {};
    // New buffers start without storage; a stale capacity would make Draw skip allocating it.
    _capacityBytes = {};
}

bool InstancedMesh::Draw() {
    // Whole instances only: the division drops an incomplete one at the end of the staging.
    const int count = InstanceCount();
    if (count == 0 || _vertexBuffer == 0) return false;
    // Moves on with each draw that has instances, 0, 1, 2 and back to 0, not once per frame.
    _slot = (_slot + 1) % kRing;
    const size_t bytes = _staging.size() * sizeof(float);
    glBindBuffer(GL_ARRAY_BUFFER, _instanceBuffers[_slot]);
    if (bytes > _capacityBytes[_slot]) {
        // Grows with headroom so a board that fills up over a few frames does not regrow each time.
        _capacityBytes[_slot] = std::max(bytes + bytes / 2, static_cast<size_t>(4096));
        // Null data only allocates; the upload below fills the used part. A need of 6400 bytes
        // reserves 9600, while 2000 bytes would give 3000 and is raised to 4096.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(_capacityBytes[_slot]), nullptr, GL_DYNAMIC_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), _staging.data());
    glBindVertexArray(_vertexArrays[_slot]);
    // The null pointer means offset 0 in the vertex array's index buffer.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(_indexCount), GL_UNSIGNED_SHORT, nullptr, count);
    glBindVertexArray(0);
    return true;
}

} // namespace wg::gl
