#pragma once
// Creating the named components of a form in code, as a form description
// would: owned by the form, named, and placed on their parent.

#include "vcl/WinControl.h"

namespace qvn {

template <typename T>
T* MakeComponent(TComponent* owner, const char* name)
{
    T* c = new T(owner);
    c->SetName(name);
    return c;
}

template <typename T>
T* MakeComponent(TComponent* owner, TWinControl* parent, const char* name)
{
    T* c = MakeComponent<T>(owner, name);
    if (parent != nullptr) c->SetParent(parent);
    return c;
}

}  // namespace qvn
