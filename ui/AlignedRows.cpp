#include "AlignedRows.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

#include "Fonts.h"

namespace ui {

AlignedRows::AlignedRows(QPlainTextEdit* area)
    : QSyntaxHighlighter(static_cast<QObject*>(area)), area_(area) {
  // Connected before the highlighter's own handling of the same signal, so
  // that the blocks an edit touches are drawn from the stretches as the
  // edit left them.
  connect(area->document(), &QTextDocument::contentsChange, this, &AlignedRows::Edited);
  setDocument(area->document());
  // After the highlighter's own handling, which leaves the new text's
  // blocks without formats while SetText sets it.
  connect(area->document(), &QTextDocument::contentsChange, this, [this] {
    if (settingText_) ApplyRowFaces();
  });
  // Only the face: the size, the weight and the slant are the area's
  // font's, whatever it becomes. Where the area is in Courier New too, the
  // rows are drawn as any text.
  rowFormat_.setFontFamilies({DrawnFace(kCourier)});
  rowFormat_.setFontFixedPitch(true);
  rowFormat_.setFontStyleHint(QFont::TypeWriter);
  // Digits, signs and spaces in a fixed face need no shaping: their glyphs
  // are the characters' own, one advance apart. Shaped, a row hundreds of
  // characters long went through HarfBuzz whole each time it was laid out.
  rowFormat_.setFontStyleStrategy(QFont::PreferNoShaping);
}

void AlignedRows::SetText(const QString& text, const std::vector<std::size_t>& matrixRows,
                          const std::vector<std::size_t>& computationLines) {
  // Both kinds drawn alike.
  std::vector<std::size_t> rows = matrixRows;
  rows.insert(rows.end(), computationLines.begin(), computationLines.end());
  std::sort(rows.begin(), rows.end());
  stretches_.clear();
  auto row = rows.begin();
  std::size_t line = 0;
  qsizetype start = 0;
  while (row != rows.end()) {
    qsizetype end = text.indexOf(QLatin1Char('\n'), start);
    if (end < 0) end = text.size();
    while (row != rows.end() && *row < line) ++row;
    if (row != rows.end() && *row == line && end > start)
      stretches_.push_back({static_cast<int>(start), static_cast<int>(end)});
    if (end == text.size()) break;
    start = end + 1;
    ++line;
  }
  // The stretches are the new text's already: its own change, which
  // reports the whole text replaced, must not move them. Nor is the new
  // text highlighted block by block: each row given its face that way is
  // laid out at once, off the screen too. The rows get their face as the
  // text comes in, before any of them is laid out (ApplyRowFaces), and
  // each is laid out once, when it is first shown.
  settingText_ = true;
  // Into the document itself, as one edit with no history: what the area's
  // own setPlainText() adds, a selection of the whole text given the
  // caret's format, would report the whole text changed a second time and
  // lay out the last line, one of the longest, on the way.
  QTextDocument* document = area_->document();
  const bool undo = document->isUndoRedoEnabled();
  document->setUndoRedoEnabled(false);
  document->setPlainText(text);
  document->setUndoRedoEnabled(undo);
  // A fresh answer, as the area's own setPlainText() leaves it.
  document->setModified(false);
  settingText_ = false;
  // A text of one block may have been laid out as it came.
  for (const Stretch& s : stretches_) {
    const QTextBlock block = area_->document()->findBlock(s.start);
    if (block.layout()->lineCount() > 0) rehighlightBlock(block);
  }
}

void AlignedRows::ApplyRowFaces() {
  auto s = stretches_.begin();
  for (QTextBlock block = area_->document()->begin(); block.isValid() && s != stretches_.end();
       block = block.next()) {
    const int blockStart = block.position();
    const int blockEnd = blockStart + block.length() - 1;
    QList<QTextLayout::FormatRange> formats;
    for (; s != stretches_.end() && s->start < blockEnd; ++s) {
      const int from = std::max(s->start, blockStart);
      formats.append({from - blockStart, std::min(s->end, blockEnd) - from, rowFormat_});
    }
    if (!formats.isEmpty()) block.layout()->setFormats(formats);
  }
}

void AlignedRows::Edited(int position, int removed, int added) {
  if (settingText_) return;
  // The change replaced `removed` characters at `position` by `added` new
  // ones. What was removed leaves the rows; what came in is the user's
  // text, so a stretch it falls inside of is split around it.
  std::vector<Stretch> kept;
  kept.reserve(stretches_.size() + 1);
  const auto afterRemoval = [&](int at) { return at <= position ? at : std::max(position, at - removed); };
  for (const Stretch& s : stretches_) {
    int start = afterRemoval(s.start);
    int end = afterRemoval(s.end);
    if (start < position && end > position) {
      kept.push_back({start, position});
      kept.push_back({position + added, end + added});
      continue;
    }
    if (start >= position) start += added;
    if (end > position) end += added;
    if (start < end) kept.push_back({start, end});
  }
  stretches_ = std::move(kept);
}

void AlignedRows::highlightBlock(const QString& text) {
  // The new text's rows have their face already (ApplyRowFaces).
  if (settingText_ || stretches_.empty()) return;
  const int blockStart = currentBlock().position();
  const int blockEnd = blockStart + static_cast<int>(text.size());
  auto s = std::upper_bound(stretches_.begin(), stretches_.end(), blockStart,
                            [](int at, const Stretch& stretch) { return at < stretch.end; });
  for (; s != stretches_.end() && s->start < blockEnd; ++s) {
    const int from = std::max(s->start, blockStart);
    const int to = std::min(s->end, blockEnd);
    if (from < to) setFormat(from - blockStart, to - from, rowFormat_);
  }
}

}  // namespace ui
