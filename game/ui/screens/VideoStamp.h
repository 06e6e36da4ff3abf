#pragma once
// Result stamps over the board: a fading background and a stamp that pops in, shown on the
// outcome and kept until the next reset.
#include "game/ui/CanvasElement.h"

namespace wg {

class VideoStamp : public CanvasElement {
public:
    std::string_view TypeName() const override = 0;
    std::unique_ptr<Component> CloneComponent() const override = 0;

    Base* background = nullptr;
    Base* stamp = nullptr;

protected:
    VideoStamp() = default;
    VideoStamp(const VideoStamp& other) : CanvasElement(other), background(other.background), stamp(other.stamp) {}

    void Awake() override;
    void OnStartShowing() override;
    void OnFinishShowing() override;

private:
    float backgroundFade = 1.0f;
};

class VideoSuccess : public VideoStamp {
    WG_COMPONENT(VideoSuccess)

public:
    VideoSuccess() = default;
    VideoSuccess(const VideoSuccess& other) = default;
    void Subscribe() override;
    void Unsubscribe() override;
};

class VideoLose : public VideoStamp {
    WG_COMPONENT(VideoLose)

public:
    VideoLose() = default;
    VideoLose(const VideoLose& other) = default;
    void Subscribe() override;
    void Unsubscribe() override;
};

} // namespace wg
