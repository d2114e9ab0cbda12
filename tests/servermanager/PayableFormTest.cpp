#include <gtest/gtest.h>

#include "LookupWindow.h"
#include "ManagerFixture.h"
#include "batch/BatchFormFixture.h"
#include "controls/SelectPnl.h"
#include "db/Database.h"
#include "job/VKLB58CF.h"
#include "vcl/ComboBox.h"
#include "vcl/Edit.h"
#include "vcl/ListView.h"
#include "vcl/Messages.h"

namespace qvn::test {
namespace {

// The payable job's form with the real server manager of a running qvserver
// whose suite database holds a few suppliers and employees of the test's own
// (the sample company's are taken out, so the counts below are the test's).
class PayableFormOnManager : public BatchFormTest {
protected:
    PayableFormOnManager()
    {
        auto db = OpenDatabase(suite.ConnectionString());
        db->ExecuteScript("CREATE TABLE IF NOT EXISTS PURMA (MA001 TEXT PRIMARY KEY, MA002 TEXT NOT NULL DEFAULT '');"
                          "CREATE TABLE IF NOT EXISTS CMSMV (MV001 TEXT PRIMARY KEY, MV002 TEXT NOT NULL DEFAULT '');"
                          "DELETE FROM PURMA; DELETE FROM CMSMV;"
                          "INSERT INTO PURMA (MA001, MA002) VALUES ('S001', 'Acme'), ('S002', 'Bolt & Nut'), ('S003', 'Crane');"
                          "INSERT INTO CMSMV (MV001, MV002) VALUES ('E001', 'Li'), ('E002', 'Wang');");
    }

    TfrmVKLB58* Opened()
    {
        auto* form = NewForm<TfrmVKLB58>(Application);
        form->ServerManager() = Variant(DispatchPtr(real));
        form->SetModuleFileName(kModuleFile);
        EXPECT_TRUE(form->InitForm(VarArrayOf(
            {Variant("ADMIN"), Variant("QVN"), Variant("QVNDEMO"), Variant(0), Variant("shell")})))
            << form->MessageTexts();
        form->OnClose = TCloseEvent::From([](TObject*, TCloseAction& action) { action = caHide; });
        form->Show();
        robot.ProcessMessages();
        return form;
    }
    // F2 in a part of the payable-object panel, with work done on the window.
    void PressF2(TWinControl* control, std::function<void(TfrmLookupWindow&)> work)
    {
        robot.OnNextModalForm([this, work](TCustomForm& form) {
            auto& window = dynamic_cast<TfrmLookupWindow&>(form);
            caption = window.Caption();
            shown = window.lvRows()->Items()->Count();
            work(window);
        });
        robot.Focus(control);
        robot.PressKey(control, VK_F2);
    }

    ScopedProcessCodePage codePage{936};
    SuiteServer suite;
    std::shared_ptr<TServerManager> real = std::make_shared<TServerManager>(suite.Endpoint());
    AnsiString caption;
    int shown = -1;
};

TEST_F(PayableFormOnManager, F2PicksSuppliersAndEmployeesFromTheSuiteDatabase)
{
    auto* form = Opened();
    form->cbo03->SelectItem(TfrmVKLB58::kSuppliers);
    PressF2(form->sp02->BeginEdit(), [this](TfrmLookupWindow& w) {
        robot.Type(w.edFilter(), "bolt");
        robot.PressKey(w.edFilter(), VK_RETURN);
    });
    EXPECT_EQ(caption, "资料查询");  // the window's own title, not the table's name
    EXPECT_EQ(shown, 3);
    EXPECT_EQ(form->sp02->BeginEdit()->Text(), "S002") << form->MessageTexts();

    form->cbo03->SelectItem(TfrmVKLB58::kEmployees);
    PressF2(form->sp02->EndEdit(), [this](TfrmLookupWindow& w) {
        robot.PressKey(w.edFilter(), VK_DOWN);
        robot.PressKey(w.edFilter(), VK_RETURN);
    });
    EXPECT_EQ(caption, "资料查询");
    EXPECT_EQ(form->sp02->EndEdit()->Text(), "E002");
}

}  // namespace
}  // namespace qvn::test
