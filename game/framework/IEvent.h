#pragma once
// The part of every event that does not depend on its arguments: its name, the duplicate
// subscription report, and its place in the process-wide registry that the leak check and the
// between-tests reset walk.
#include <string>
#include <string_view>

namespace wg {

class IEvent {
public:
    explicit IEvent(std::string name);
    virtual ~IEvent();
    IEvent(const IEvent&) = delete;
    IEvent& operator=(const IEvent&) = delete;

    const std::string& Name() const { return _name; }
    // Reports a subscription that was already there. Nothing is thrown: the caller carries on.
    void ThrowSubscribeException() const;

    virtual int SubscriberCount() const = 0;
    virtual void ClearSubscribers() = 0;

protected:
    // One error per raise that met receivers destroyed without unsubscribing.
    void ReportDroppedSubscribers(int count) const;

private:
    std::string _name;
};

} // namespace wg
