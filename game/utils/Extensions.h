#pragma once
// Small helpers over collections, numbers, vectors and colours. Random choices go through the
// engine's streams so that one seed repeats a game: Shuffle uses the Shuffle stream, every other
// draw the Gameplay stream unless the caller passes another.
#include <cstddef>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"

namespace wg {

struct Extensions {
    // Fisher-Yates from the back: i = count; while i > 1, draw k in [0, i), swap k with i - 1.
    // Lists of 0 or 1 elements draw nothing.
    template <class List>
    static void Shuffle(List& list, RandomStream& random = Random::Shuffle()) {
        int i = static_cast<int>(std::size(list));
        while (i > 1) {
            const int k = random.Range(0, i);
            --i;
            using std::swap;
            swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(i)]);
        }
    }

    // An index in [0, count); -1 (reported, nothing drawn) for an empty collection.
    template <class List>
    static int GetRandomIndex(const List& list, RandomStream& random = Random::Gameplay()) {
        const int count = static_cast<int>(std::size(list));
        if (count == 0) {
            Log::Error("GetRandomIndex: the collection is empty");
            return -1;
        }
        return random.Range(0, count);
    }

    // A copy of a random element; a default value (reported) for an empty collection.
    template <class List>
    static auto GetRandomElement(const List& list, RandomStream& random = Random::Gameplay()) {
        using T = std::remove_cvref_t<decltype(list[0])>;
        const int index = GetRandomIndex(list, random);
        if (index < 0) return T{};
        return T(list[static_cast<std::size_t>(index)]);
    }

    // The index wrapped into [0, size): -1 -> size - 1, size -> 0. A size of 0 (or less) leaves
    // the index as it is.
    static int CalculateCircleIndex(int index, int size);

    template <class List>
    static int CalculateCircleIndex(int index, const List& list) {
        return CalculateCircleIndex(index, static_cast<int>(std::size(list)));
    }

    // A default value (reported) for an empty collection.
    template <class List>
    static auto GetElementWithCircleIndex(const List& list, int index) {
        using T = std::remove_cvref_t<decltype(list[0])>;
        const int size = static_cast<int>(std::size(list));
        if (size == 0) {
            Log::Error("GetElementWithCircleIndex: the collection is empty");
            return T{};
        }
        return T(list[static_cast<std::size_t>(CalculateCircleIndex(index, size))]);
    }

    // from, from + 1, ..., to - 1; empty when to <= from.
    static std::vector<int> CreateFillFromToArray(int from, int to);

    // Calls fn(element) or fn(element, index) for every element in order.
    template <class Sequence, class Fn>
    static void ForEach(Sequence&& sequence, Fn&& fn) {
        int index = 0;
        for (auto&& element : sequence) {
            if constexpr (std::is_invocable_v<Fn&, decltype(element), int>)
                fn(element, index);
            else
                fn(element);
            ++index;
        }
    }

    // A null sequence is treated as empty.
    template <class Sequence, class Fn>
    static void ForEach(Sequence* sequence, Fn&& fn) {
        if (sequence != nullptr) ForEach(*sequence, std::forward<Fn>(fn));
    }

    // Maps value from [from1, to1] onto [from2, to2], unclamped. An empty source span maps
    // everything to from2 rather than to NaN.
    static float Remap(float value, float from1, float to1, float from2, float to2);
    static float Remap(int value, float from1, float to1, float from2, float to2);

    // A draw in [-v, v].
    static float GetRandom(float v, RandomStream& random = Random::Gameplay());
    // A draw in [range.x, range.y].
    static float GetRandom(glm::vec2 range, RandomStream& random = Random::Gameplay());
    // Each component drawn in [-r, r], in x, y, z order.
    static glm::vec3 GetRandomVector3(float r, RandomStream& random = Random::Gameplay());

    static glm::vec2 NewSetX(glm::vec2 v, float x) { return {x, v.y}; }
    static glm::vec2 NewSetY(glm::vec2 v, float y) { return {v.x, y}; }
    static glm::vec3 NewSetX(glm::vec3 v, float x) { return {x, v.y, v.z}; }
    static glm::vec3 NewSetY(glm::vec3 v, float y) { return {v.x, y, v.z}; }
    static glm::vec3 NewSetZ(glm::vec3 v, float z) { return {v.x, v.y, z}; }
    // Colours are RGBA in [0, 1].
    static glm::vec4 NewSetAlpha01(glm::vec4 color, float alpha) { return {color.x, color.y, color.z, alpha}; }

    // Counter text: up to 999 as is, then K with one decimal, M with two, B with three, rounded
    // half away from zero on the exact value and without trailing zeros: 1050 -> "1.1K",
    // 999999 -> "1000K", 1234567 -> "1.23M". The same text in every locale.
    static std::string GetAbbreviation(int n);

    // A new list of the node's direct children in sibling order (a copy, so the caller may
    // re-parent them while walking it).
    static std::vector<Transform*> GetChilds(const Transform& node) { return node.Children(); }
};

} // namespace wg
