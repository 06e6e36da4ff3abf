#pragma once

namespace wg {

// Elements of a TemplatePool hear when they are handed out and taken back.
class ITemplatePoolElement {
public:
    virtual ~ITemplatePoolElement() = default;
    virtual void OnRetrievedFromPool() = 0;
    virtual void OnReturnedToPool() = 0;
};

} // namespace wg
