/*
 * Defines the broker's class information, based on TComponent, and its owner-forwarding
 * constructor.
 */
#include "remote/SimpleObjectBroker.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TSimpleObjectBroker, TComponent)

TSimpleObjectBroker::TSimpleObjectBroker(TComponent* owner) : TComponent(owner) {}

}  // namespace qvn
