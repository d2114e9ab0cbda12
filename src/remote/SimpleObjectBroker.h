#pragma once
// TSimpleObjectBroker: the broker a form carries beside its connection. A
// connection refers to it without owning it; choosing among several servers
// is left to the transport, so the broker holds nothing yet.

#include "vcl/Component.h"

namespace qvn {

class TSimpleObjectBroker : public TComponent {
    QVN_CLASS_INFO()
public:
    explicit TSimpleObjectBroker(TComponent* owner);
};

}  // namespace qvn
