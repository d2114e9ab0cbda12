#pragma once
// Places controls on one line, left to right, a gap apart, each centred on
// the line's height. A label keeps the size of its caption; a radio button or
// check box is made as wide as its box and caption; other controls keep
// their size unless the line gives them a width.

namespace qvn {

class TControl;
class TWinControl;

class ControlRow {
public:
    static constexpr int kHeight = 24;  // a spin edit's height: the tallest control of a line
    static constexpr int kPitch = 26;   // from one line's top to the next one's

    ControlRow(int left, int top, int gap = 4) : next_(left), top_(top), gap_(gap) {}

    // Places control after the previous one; width 0 keeps (or fits) its own.
    ControlRow& Add(TControl* control, int width = 0);
    // Leaves extra room before the next control.
    ControlRow& Skip(int pixels);
    // The first free x after the controls placed so far.
    int Right() const { return next_ - gap_; }

private:
    int next_;
    int top_;
    int gap_;
};

// The width a captioned box control (radio button, check box) needs.
int CaptionedBoxWidth(const TControl& control);
// The right edge of the widest line placed inside parent, in its client
// coordinates. A panel inside counts by the lines it holds, not by its width
// (line panels are stretched to their group), and hidden ones count too: a
// click shows them in the same place.
int LinesRight(const TWinControl& parent);

}  // namespace qvn
