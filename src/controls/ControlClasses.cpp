/*
 * Lists the program's own control classes in one table, built once on the first call and returned
 * as a span over it, so every caller sees the same array. Builds with QVN_BASIC_EDITION defined
 * leave out the three labelled edits, so the count depends on the edition.
 */
#include "controls/ControlClasses.h"

#include "controls/BitCheckBox.h"
#include "controls/DBLabel.h"
#include "controls/ExtPageControl.h"
#include "controls/GSpeedButton.h"
#include "controls/OrinCheckBox.h"
#include "controls/OrinListView.h"
#include "controls/OrinMaskEdit.h"
#include "controls/QvBtnDBEdit.h"
#include "controls/QvDBEdit.h"
#include "controls/QvEdit.h"
#include "controls/QvRadioButton.h"
#include "controls/QvRadioGroup.h"
#include "controls/QvSpinEdit.h"
#include "controls/SelectPnl.h"

namespace qvn {

std::span<const TComponentClass> ProgramControlClasses()
{
    // Function-local static: the language initializes it once, even with concurrent first calls,
    // and it outlives every span handed out.
    static const TComponentClass classes[] = {
        ComponentClassOf<TBitCheckBox>(),   ComponentClassOf<TDBLabel>(),      ComponentClassOf<TExtPageControl>(),
        ComponentClassOf<TGSpeedButton>(),  ComponentClassOf<TF2Button>(),     ComponentClassOf<TOrinCheckBox>(),
        ComponentClassOf<TOrinListView>(),  ComponentClassOf<TOrinMaskEdit>(), ComponentClassOf<TQvRadioButton>(),
        ComponentClassOf<TQvRadioGroup>(),  ComponentClassOf<TQvSpinEdit>(),   ComponentClassOf<TSelectPanel>(),
#ifndef QVN_BASIC_EDITION  // the labelled edits exist in the full edition only (see their headers)
        ComponentClassOf<TQvEdit>(),        ComponentClassOf<TQvDBEdit>(),     ComponentClassOf<TQvBtnDBEdit>(),
#endif
    };
    return classes;
}

}  // namespace qvn
