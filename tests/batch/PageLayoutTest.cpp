/*
 * Checks the options form's periodic page and the scheme save dialog for layout faults: a visible
 * control that overlaps a visible sibling or reaches outside its parent's client area, checked
 * down through nested windowed controls. Each test runs twice, once with headless text widths and
 * once with widths scaled by one and a half, so the layout must hold when text grows. The periodic
 * page test also clicks through every cycle style and both rule shapes, and it requires the form's
 * bounds to stay as they were when the page first showed.
 */
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "batch/DateRuleEditors.h"
#include "batch/GeneConditionCF.h"
#include "batch/OptFormFixture.h"
#include "controls/QvRadioButton.h"
#include "platform/ScopeExit.h"
#include "support/ProcessState.h"
#include "vcl/Form.h"
#include "vcl/PageControl.h"
#include "vcl/Panel.h"
#include "vcl/SpeedButton.h"
#include "vcl/TextMetrics.h"

namespace qvn::test {
namespace {

// An unnamed control is reported by its caption in quotes, so the fault still points at something
// readable.
std::string NameOf(const TControl& c) { return c.Name().empty() ? "\"" + c.Caption() + "\"" : c.Name(); }

std::string Text(const TRect& r)
{
    // Formats a rectangle as, for example, "(0,0)-(120,21)".
    return "(" + std::to_string(r.Left) + "," + std::to_string(r.Top) + ")-(" + std::to_string(r.Right) + "," +
           std::to_string(r.Bottom) + ")";
}

bool Overlap(const TRect& a, const TRect& b)
{
    // Rectangles are half-open: one whose Right is 100 and a neighbour whose Left is 100 only
    // touch, and that is not an overlap.
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// What is wrong with the layout of the controls shown under parent: one
// covering a sibling, or reaching past its parent.
void CollectLayoutFaults(const TWinControl& parent, std::vector<std::string>& faults)
{
    // Hidden controls are left out, so a hidden panel placed where its shown alternative sits is
    // not reported.
    std::vector<const TControl*> shown;
    for (int i = 0; i < parent.ControlCount(); ++i)
        if (parent.Controls(i)->Visible()) shown.push_back(parent.Controls(i));
    for (size_t i = 0; i < shown.size(); ++i) {
        const TRect r = shown[i]->BoundsRect();
        if (r.Left < 0 || r.Top < 0 || r.Right > parent.ClientWidth() || r.Bottom > parent.ClientHeight())
            faults.push_back(NameOf(*shown[i]) + " " + Text(r) + " outside " + NameOf(parent) + " " +
                             Text(Rect(0, 0, parent.ClientWidth(), parent.ClientHeight())));
        // Each pair is compared once, with j after i, so one overlap gives one fault, named after
        // the earlier control.
        for (size_t j = i + 1; j < shown.size(); ++j)
            if (Overlap(r, shown[j]->BoundsRect())) faults.push_back(NameOf(*shown[i]) + " covers " + NameOf(*shown[j]));
        // Only windowed controls can hold children, so only those are walked into. A hidden
        // container is never walked, because it was never added to shown.
        if (const auto* inner = dynamic_cast<const TWinControl*>(shown[i]); inner != nullptr)
            CollectLayoutFaults(*inner, faults);
    }
}

std::vector<std::string> LayoutFaults(const TWinControl& root)
{
    std::vector<std::string> faults;
    CollectLayoutFaults(root, faults);
    return faults;
}

// Wider than the headless rule, as the faces a window draws with are: the
// lines grow, and the groups, the page and the form with them.
class WideTextMetrics : public THeadlessTextMetrics {
public:
    int TextWidth(const TFont& font, std::string_view text) const override
    {
        // Integer arithmetic: a width of 10 becomes 15, and a width of 7 becomes 10, since 21 / 2
        // truncates.
        return THeadlessTextMetrics::TextWidth(font, text) * 3 / 2;
    }
};

struct Measure {
    const char* Name;
    const ITextMetrics* Metrics;
};

const WideTextMetrics kWideMetrics;
const THeadlessTextMetrics kHeadlessMetrics;
const Measure kMeasures[] = {{"headless widths", &kHeadlessMetrics}, {"wide faces", &kWideMetrics}};

// The page in every shape it takes: each cycle style with its panel and
// both shapes of a date rule. The size the form takes when the page shows
// holds every shape; switching shapes never needs more.
TEST_F(OptFormTest, ThePeriodicPageShowsEveryControlApartAndInsideItsParent)
{
    // Each measure gets its own form. ScopeExit frees it even when an ASSERT ends the test early.
    for (const Measure& measure : kMeasures) {
        SCOPED_TRACE(measure.Name);
        const ScopedTextMetrics metrics(measure.Metrics);
        auto* form = Started();
        const ScopeExit free([form] { FreeComponent(form); });
        ASSERT_TRUE(robot.Click(form->btnPeriod));
        ASSERT_EQ(form->pgOption->ActivePage(), form->tsPeriodOption);
        // When the page shows, the form must have grown to at least this size.
        EXPECT_GE(form->Width(), 538);
        EXPECT_GE(form->Height(), 424);
        const TRect shown = form->BoundsRect();
        // Only the two rule panels are given; the other three members are left value-initialized.
        const RuleEditors rulePanels{form->pnEdit, form->pnSp, {}, {}, {}};
        for (TQvRadioButton* style : {form->rdoEveryday, form->rdoEveryWeek, form->rdoEveryMonth, form->rbEveryHour}) {
            ASSERT_TRUE(robot.Click(style)) << style->Name();
            for (bool range : {false, true}) {
                ShowRulePanel(rulePanels, range);
                EXPECT_EQ(LayoutFaults(*form->tsPeriodOption), std::vector<std::string>{})
                    << style->Name() << (range ? ", range rule" : ", single-date rule");
            }
        }
        // Switching styles and rule shapes must not have resized the form.
        EXPECT_EQ(form->BoundsRect(), shown);
        EXPECT_EQ(LayoutFaults(*form->pgOption), std::vector<std::string>{}) << "the page within the form";
    }
}

TEST_F(OptFormTest, TheSchemeSaveDialogShowsEveryControlApartAndInsideItsParent)
{
    for (const Measure& measure : kMeasures) {
        SCOPED_TRACE(measure.Name);
        const ScopedTextMetrics metrics(measure.Metrics);
        auto* form = Started();
        const ScopeExit freeForm([form] { FreeComponent(form); });
        // The dialog is created over the started form. The ScopeExit guards run in reverse order,
        // so the dialog is freed before its form.
        auto* dialog = NewForm<TfrmGeneCondition>(*form);
        const ScopeExit free([dialog] { FreeComponent(dialog); });
        for (bool range : {false, true}) {
            ShowRulePanel(RuleEditors{dialog->pnEdit, dialog->pnSp, {}, {}, {}}, range);
            EXPECT_EQ(LayoutFaults(*dialog), std::vector<std::string>{}) << (range ? "range rule" : "single-date rule");
        }
    }
}

}  // namespace
}  // namespace qvn::test
