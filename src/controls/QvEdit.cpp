/*
 * Registers the labelled edit's published label properties.
 */
#ifndef QVN_BASIC_EDITION
#include "controls/QvEdit.h"

namespace qvn {

QVN_DEFINE_CLASS_INFO(TQvEdit, TEdit, PublishEditLabel<TQvEdit>)

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
