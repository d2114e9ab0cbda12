#pragma once
#ifndef QVN_BASIC_EDITION
// TfrmNotify: the dialog in which the user chooses who is notified when a
// batch job completes. One grid row per receiver: user ID (with a lookup
// button and F2), name, mobile number, mail address, receiver kind (a pick
// list of one line) and three delivery flags (check boxes "Y"/"N"). Receivers
// come from the system users through the program form's lookup window, or
// from the portal's user directory when the company runs the portal.
//
// Grid keys: Down on the last row appends an empty row; Ctrl+Delete deletes
// the current row, or empties it when it is the only one (the header row
// stays a header).

#include <vector>

#include "dialogs/ReceiverSources.h"
#include "dialogs/ReceiversXml.h"
#include "lang/QVForm.h"

namespace qvn {

class TBitBtn;
class TMemo;
class TStringAlignGrid;

class TfrmNotify : public TQVForm {
    QVN_CLASS_INFO()
public:
    explicit TfrmNotify(TComponent* owner, ReceiverSources sources = {});

    TStringAlignGrid* grReceive() const { return grReceive_; }
    TMemo* me01() const { return me01_; }  // the receiver kinds
    TMemo* me04() const { return me04_; }  // the hint of the receiver column
    TBitBtn* BitBtn1() const { return BitBtn1_; }
    TBitBtn* BitBtn2() const { return BitBtn2_; }

    void FormCreate(TObject* sender) override;

    // Readies the dialog for the portal flag ("Y": the portal is started) and
    // address (both trimmed), and fills the grid from the receivers XML.
    void Open(const AnsiString& portalFlag, const AnsiString& portalAddress, const AnsiString& currentXml);
    bool PortalInUse() const { return portalInUse_; }

    // Every receiver of the XML gets a row (one empty row when there is none
    // or the text is not XML); a kind the kind list lacks stays empty.
    void ReadReceivers(const AnsiString& xml);
    // The grid as receivers XML; "N" when no row has a user ID.
    AnsiString ReceiversXml() const;

    // Fills the current row from the lookup window or the portal's directory;
    // only on the receiver column of a data row of an editable grid.
    void LookupReceiver();

    void grReceiveKeyDown(TObject* sender, Word& key, TShiftState shift);
    void grReceiveEditButtonClick(TObject* sender);
    void grReceiveGetCellHint(TObject* sender, int col, int row, AnsiString& hint);

private:
    void SetUpGrid();
    void TranslateHeader();
    AnsiString KindLine() const;
    AnsiString KindLineOf(const AnsiString& type) const;
    bool OnReceiverCell() const;
    void LookupSystemUser();
    void LookupPortalUser();
    void ClearDataRow(int row);
    void WriteRow(int row, const Receiver& receiver);
    Receiver RowReceiver(int row) const;

    ReceiverSources sources_;
    AnsiString portalAddress_;
    bool portalInUse_ = false;
    TStringAlignGrid* grReceive_;
    TMemo* me01_;
    TMemo* me04_;
    TBitBtn* BitBtn1_;
    TBitBtn* BitBtn2_;
};

// Shows the receivers dialog owned by owner (the program form). newXml is the
// edited receivers XML after OK, and currentXml, byte for byte, after Cancel
// or closing; true after OK.
bool EditNotifyReceivers(TComponent* owner, const AnsiString& currentXml, const AnsiString& portalFlag, AnsiString& newXml,
                         const AnsiString& portalAddress, const ReceiverSources& sources);

}  // namespace qvn

#endif  // QVN_BASIC_EDITION
