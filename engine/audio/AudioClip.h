#pragma once
// A sound by name and length. The samples belong to the audio back end, which synthesises each
// named sound once at start-up; the game only needs to know how long a clip lasts.
#include <memory>
#include <string>

namespace wg {

struct AudioClip {
    std::string name;
    float length = 0.0f; // seconds at pitch 1
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

inline AudioClipPtr MakeAudioClip(std::string name, float length) {
    return std::make_shared<const AudioClip>(AudioClip{std::move(name), length});
}

} // namespace wg
