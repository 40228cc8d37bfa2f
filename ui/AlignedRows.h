// The rows of a written matrix, drawn so that their columns line up as they
// do in the saved text, whatever face the text is in (Times New Roman as
// designed, or the one the user chose): those rows are drawn in Courier
// New, the windows' fixed-pitch face, at the text's pixel size, weight and
// slant, and follow them when they change. So are the lines of a
// computation written over several lines, whose continuation lines put
// their «=» under the first one's by spaces: in that face they stand one
// under the other too. Only the drawing changes: the
// document keeps plain text with no formats, so the screen reader, the
// caret, copying and saving see the text as it stands.
//
// The rows are the run's own text. What the user types later is not: typed
// at a row's end, at its start or in its middle, it is drawn in the text's
// face, and the run's characters around it keep the row's face; what the
// user deletes is gone from the rows too.
//
//   rows.SetText("A =\n1  0\n0  1", {1, 2}, {});  // "1  0" and "0  1" line up
//   rows.SetText("det A = 1*4 - 2*3\n      = -2", {}, {0, 1});  // the «=» line up
//   rows.SetText("+\n1*2 | 11 |     =2", {}, {});  // drawn as any text
#pragma once

#include <QPlainTextEdit>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>
#include <cstddef>
#include <vector>

namespace ui {

class AlignedRows : public QSyntaxHighlighter {
  Q_OBJECT

 public:
  // Draws `area`'s document; made once, for the area's whole life.
  explicit AlignedRows(QPlainTextEdit* area);

  // Replaces the area's whole text; `matrixRows` are the indexes of its
  // lines, from 0, that are rows of a written matrix, `computationLines`
  // those of a computation written over several lines.
  void SetText(const QString& text, const std::vector<std::size_t>& matrixRows,
               const std::vector<std::size_t>& computationLines);

  // A stretch of the run's row text, by document position, end exclusive.
  struct Stretch {
    int start;
    int end;
  };
  // In document order, never overlapping, none empty.
  const std::vector<Stretch>& Stretches() const { return stretches_; }

 protected:
  void highlightBlock(const QString& text) override;

 private:
  void Edited(int position, int removed, int added);
  // The new text's rows given their face, block by block, before the area
  // lays any of them out.
  void ApplyRowFaces();

  QPlainTextEdit* area_;
  std::vector<Stretch> stretches_;
  QTextCharFormat rowFormat_;
  bool settingText_ = false;
};

}  // namespace ui
