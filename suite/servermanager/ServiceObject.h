#pragma once
// What every service of the server manager shares: the connection to the
// application server and the refusal of a call in the wrong shape.

#include <memory>
#include <span>
#include <string_view>

#include "ServerLink.h"
#include "platform/Dispatch.h"

namespace qvn {

class TServiceObject : public Dispatch {
public:
    explicit TServiceObject(std::shared_ptr<TServerLink> link) : link_(std::move(link)) {}

protected:
    TServerLink& Link() const { return *link_; }
    // Raises EOleError "<member>: expects <shape>" unless args has count elements.
    static void ExpectCount(std::string_view member, std::span<Variant> args, size_t count, std::string_view shape);
    [[noreturn]] static void Refuse(std::string_view member, std::string_view shape);

private:
    std::shared_ptr<TServerLink> link_;
};

}  // namespace qvn
