#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QClipboard>
#include <QFontInfo>
#include <QGlyphRun>
#include <QMimeData>
#include <QRawFont>
#include <QSlider>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>
#include <set>

#include "AlignedRows.h"
#include "Calculator.h"
#include "GuiTest.h"
#include "Operations.h"
#include "Unit3.h"

using namespace guitest;

// The rows of every matrix of an exact listing, as the answer area draws
// them, measured where a user sees them: the x of each column's right edge.
class AlignedRowsTest : public WindowSuite {
  Q_OBJECT

  // The selector stepped to `operation` by the arrow keys, as a user does.
  void Choose(core::OperationId operation) {
    form->ComboBox1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 9 && form->OperationIndex() != 0; ++i) QTest::keyClick(form->ComboBox1, Qt::Key_Up);
    for (int i = 0; i < operation; ++i) QTest::keyClick(form->ComboBox1, Qt::Key_Down);
    QCOMPARE(form->OperationIndex(), static_cast<int>(operation));
  }

  // A 3 x 3 whose steps hold numbers of every width: "-761/12" and "5/3"
  // beside "0".
  void TypeMatrix3x3() {
    TypeOver(form->aa, QStringLiteral("3"));
    TypeOver(form->bb, QStringLiteral("3"));
    const char* cells[] = {"1/2", "-3", "10", "7/12", "2", "-1", "4", "0", "5/3"};
    int i = 0;
    for (int r = 1; r <= 3; ++r)
      for (int c = 1; c <= 3; ++c) TypeOver(form->Cell('z', r, c), QLatin1String(cells[i++]));
  }

  void Compute() { ComputeIn(form); }

  // The lines the core marks as rows of a written matrix, by its own run
  // on what the window holds.
  std::vector<std::size_t> CoreRows(QString* text) const {
    core::Calculator calc(',');
    core::AnswerText answer;
    calc.Button1Click(*form, answer);
    *text = QString::fromStdString(answer.Text()).replace(QLatin1String("\r\n"), QLatin1String("\n"));
    return answer.MatrixRows();
  }

  // The lines the core marks as lines of a computation written over
  // several lines, by its own run on what the window holds.
  std::vector<std::size_t> CoreComputationLines() const {
    core::Calculator calc(',');
    core::AnswerText answer;
    calc.Button1Click(*form, answer);
    return answer.ComputationLines();
  }

  // The lines the area draws as rows: those its stretches cover whole.
  std::vector<std::size_t> DrawnRows() const {
    std::vector<std::size_t> rows;
    for (const ui::AlignedRows::Stretch& s : form->Memo1->Rows().Stretches()) {
      const QTextBlock block = form->Memo1->document()->findBlock(s.start);
      if (s.start == block.position() && s.end == block.position() + block.length() - 1)
        rows.push_back(static_cast<std::size_t>(block.blockNumber()));
    }
    return rows;
  }

  // Each glyph of the block as drawn: its face, pixel size, weight and
  // slant, one text per run of glyphs.
  static QStringList Drawn(const QTextBlock& block) {
    // Laid out, as it is once it comes into view.
    block.document()->documentLayout()->blockBoundingRect(block);
    QStringList faces;
    // The text's whole length: the layout of a block holds no text of its own.
    for (const QGlyphRun& run : block.layout()->glyphRuns(0, block.length())) {
      const QRawFont font = run.rawFont();
      faces << QStringLiteral("%1 %2%3%4")
                   .arg(font.familyName())
                   .arg(font.pixelSize())
                   .arg(font.weight() >= QFont::Bold ? " bold" : "")
                   .arg(font.style() == QFont::StyleItalic ? " italic" : "");
    }
    faces.removeDuplicates();
    return faces;
  }

  // Whether a row, drawn as it comes with no shaping, has the glyphs at the
  // places the same text shaped in the same face gives them.
  static bool DrawnAsShaped(const QTextBlock& block) {
    block.document()->documentLayout()->blockBoundingRect(block);
    // Each glyph and its place from the line's start, left to right.
    const auto glyphs = [](const QList<QGlyphRun>& runs, qreal lineStart) {
      QList<std::pair<quint32, qreal>> placed;
      for (const QGlyphRun& run : runs)
        for (qsizetype i = 0; i < run.glyphIndexes().size(); ++i)
          placed.append({run.glyphIndexes()[i], run.positions()[i].x() - lineStart});
      std::sort(placed.begin(), placed.end(),
                [](const auto& a, const auto& b) { return a.second < b.second; });
      return placed;
    };
    const QList<QTextLayout::FormatRange> formats = block.layout()->formats();
    if (formats.isEmpty()) return false;
    QFont shapedFont = formats.front().format.font().resolve(block.document()->defaultFont());
    if (!(shapedFont.styleStrategy() & QFont::PreferNoShaping)) return false;
    shapedFont.setStyleStrategy(QFont::PreferDefault);
    QTextLayout shaped(block.text(), shapedFont, block.document()->documentLayout()->paintDevice());
    shaped.beginLayout();
    shaped.createLine();
    shaped.endLayout();
    const auto drawn = glyphs(block.layout()->glyphRuns(0, block.length()), block.layout()->lineAt(0).x());
    return !drawn.isEmpty() && drawn == glyphs(shaped.glyphRuns(), 0);
  }

  QString Expected(const QString& family) const {
    const QFont f = form->Memo1->font();
    return QStringLiteral("%1 %2%3%4")
        .arg(family)
        .arg(f.pixelSize())
        .arg(f.bold() ? " bold" : "")
        .arg(f.italic() ? " italic" : "");
  }

  // Checks the answer the core wrote, as the area shows it: the text as it
  // stands, the core's rows and no others drawn as rows, each row's columns
  // at one x across its matrix, the rows in a fixed-pitch face and the rest
  // in the area's own, both at the area's size and style.
  void CheckAligned(const QString& step) {
    QString text;
    const std::vector<std::size_t> rows = CoreRows(&text);
    QCOMPARE(form->Memo1->toPlainText(), text);
    QVERIFY2(rows.size() >= 9, qPrintable(step));
    // The determinant's computation is drawn in the rows' face too.
    const std::vector<std::size_t> computation = CoreComputationLines();
    QVERIFY2(computation.size() >= 3, qPrintable(step));
    std::set<std::size_t> marked(rows.begin(), rows.end());
    marked.insert(computation.begin(), computation.end());
    QCOMPARE(DrawnRows(), std::vector<std::size_t>(marked.begin(), marked.end()));
    const QString face = QFontInfo(form->Memo1->font()).family();
    const QString rowFace = ExpectedFace(ui::kCourier);
    QTextDocument* doc = form->Memo1->document();
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
      if (b.text().isEmpty()) continue;
      const bool row = marked.count(static_cast<std::size_t>(b.blockNumber())) > 0;
      QCOMPARE(Drawn(b), QStringList(Expected(row ? rowFace : face)));
      if (row) QVERIFY2(DrawnAsShaped(b), qPrintable(step + QStringLiteral(": ") + b.text()));
    }
    // The matrices: runs of consecutive rows.
    int matrices = 0;
    for (std::size_t i = 0; i < rows.size();) {
      std::size_t j = i + 1;
      while (j < rows.size() && rows[j] == rows[j - 1] + 1) ++j;
      ++matrices;
      std::vector<int> firstEdges;
      QList<int> firstX;
      for (std::size_t k = i; k < j; ++k) {
        const QTextBlock block = doc->findBlockByNumber(static_cast<int>(rows[k]));
        const QString line = block.text();
        // Each column's right edge: after a character that is followed by
        // a space or by the end of the line.
        std::vector<int> edges;
        for (int c = 0; c < line.size(); ++c)
          if (line[c] != QLatin1Char(' ') && (c + 1 == line.size() || line[c + 1] == QLatin1Char(' ')))
            edges.push_back(c + 1);
        QList<int> xs;
        for (int edge : edges) {
          QTextCursor at(block);
          at.setPosition(block.position() + edge);
          xs << form->Memo1->cursorRect(at).x();
        }
        if (k == i) {
          firstEdges = edges;
          firstX = xs;
          QVERIFY2(edges.size() >= 2, qPrintable(line));
          continue;
        }
        QVERIFY2(edges == firstEdges, qPrintable(step + QStringLiteral(": ") + line));
        QVERIFY2(xs == firstX, qPrintable(QStringLiteral("%1, line %2 '%3': %4 against %5")
                                              .arg(step)
                                              .arg(rows[k])
                                              .arg(line, Numbers(xs), Numbers(firstX))));
      }
      i = j;
    }
    // The matrix, the transposed cofactors and the inverse.
    QVERIFY2(matrices >= 3, qPrintable(step));
  }

  static QString Numbers(const QList<int>& xs) {
    QStringList t;
    for (int x : xs) t << QString::number(x);
    return t.join(QLatin1Char(' '));
  }

  // The settings dialog, changed by `change` and closed by its OK button.
  void InSettings(const std::function<void(ui::TForm3*)>& change) {
    bool shown = false;
    WhenModal<ui::TForm3>([&](ui::TForm3* d) {
      shown = true;
      change(d);
      Click(d->Button1);
    });
    form->findChild<QAction*>(QStringLiteral("N2"))->trigger();
    QVERIFY(shown);
  }

  // A change made in the settings dialog, named for the messages.
  struct SettingsStep {
    const char* step;
    std::function<void(ui::TForm3*)> change;
  };

  static void ChooseFace(ui::TForm3* d, int item) {
    d->ComboBox1->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < 4 && d->ComboBox1->ItemIndex() != item; ++i)
      QTest::keyClick(d->ComboBox1, d->ComboBox1->ItemIndex() < item ? Qt::Key_Down : Qt::Key_Up);
    QCOMPARE(d->ComboBox1->ItemIndex(), item);
  }

 private slots:
  // In the designed face and after each change the settings dialog makes,
  // the listing on the screen and the one the next run writes.
  void matricesLineUpInEveryFace() {
    TypeMatrix3x3();
    Choose(core::kInverse);
    Compute();
    CheckAligned(QStringLiteral("designed"));
    const SettingsStep steps[] = {
        {"sans-serif, bold",
         [](ui::TForm3* d) {
           ChooseFace(d, 1);
           Click(d->Button3);
         }},
        {"serif, bold italic, 33 pixels",
         [](ui::TForm3* d) {
           ChooseFace(d, 0);
           Click(d->Button2);
           d->TrackBar1->setFocus(Qt::TabFocusReason);
           QTest::keyClick(d->TrackBar1, Qt::Key_End);
         }},
        {"serif, italic, 12 pixels",
         [](ui::TForm3* d) {
           Click(d->Button3);
           d->TrackBar1->setFocus(Qt::TabFocusReason);
           QTest::keyClick(d->TrackBar1, Qt::Key_Home);
           QTest::keyClick(d->TrackBar1, Qt::Key_Right);
         }},
        // A fixed-pitch face of the user's own: every line in it.
        {"fixed-pitch", [](ui::TForm3* d) { ChooseFace(d, 2); }},
        {"serif again",
         [](ui::TForm3* d) {
           ChooseFace(d, 0);
           Click(d->Button2);
         }},
    };
    for (const auto& s : steps) {
      InSettings(s.change);
      const QString step = QLatin1String(s.step);
      CheckAligned(step + QStringLiteral(", the listing shown"));
      Compute();
      CheckAligned(step + QStringLiteral(", a new run"));
      if (QTest::currentTestFailed()) return;
    }
    QCOMPARE(form->Memo1->font().pixelSize(), 12);
    QVERIFY(!form->Memo1->font().bold() && !form->Memo1->font().italic());
  }

  // A computation over several lines, its first line and its continuation
  // lines: each continuation line's «=» at the x of the first line's, in
  // the designed face at the designed size and in MS Sans Serif at 16 pt;
  // the text as written, the lines in the rows' face.
  void continuationLinesLineUpTheirEquals() {
    TypeMatrix3x3();
    Choose(core::kDeterminant);
    const SettingsStep steps[] = {
        {"designed, 14 pt",
         [](ui::TForm3* d) {
           ChooseFace(d, 0);
           d->TrackBar1->setFocus(Qt::TabFocusReason);
           QTest::keyClick(d->TrackBar1, Qt::Key_Home);
           for (int i = 8; i < 14; ++i) QTest::keyClick(d->TrackBar1, Qt::Key_Right);
           QCOMPARE(d->TrackBar1->value(), 14);
         }},
        {"MS Sans Serif, 16 pt",
         [](ui::TForm3* d) {
           ChooseFace(d, 1);
           d->TrackBar1->setFocus(Qt::TabFocusReason);
           QTest::keyClick(d->TrackBar1, Qt::Key_Right);
           QTest::keyClick(d->TrackBar1, Qt::Key_Right);
           QCOMPARE(d->TrackBar1->value(), 16);
         }},
    };
    for (const auto& s : steps) {
      InSettings(s.change);
      Compute();
      const QString step = QLatin1String(s.step);
      QString text;
      CoreRows(&text);
      QCOMPARE(form->Memo1->toPlainText(), text);
      const std::vector<std::size_t> lines = CoreComputationLines();
      QVERIFY2(lines.size() == 3, qPrintable(step));
      const QString rowFace = Expected(ExpectedFace(ui::kCourier));
      QTextDocument* doc = form->Memo1->document();
      const QTextBlock first = doc->findBlockByNumber(static_cast<int>(lines[0]));
      QVERIFY2(first.text().startsWith(QStringLiteral("det A = ")), qPrintable(first.text()));
      const auto equalsX = [this](const QTextBlock& block) {
        QTextCursor at(block);
        at.setPosition(block.position() + static_cast<int>(block.text().indexOf(QLatin1Char('='))));
        return form->Memo1->cursorRect(at).x();
      };
      const int x = equalsX(first);
      QVERIFY2(x > form->Memo1->cursorRect(QTextCursor(first)).x(), qPrintable(step));
      for (std::size_t i = 0; i < lines.size(); ++i) {
        const QTextBlock block = doc->findBlockByNumber(static_cast<int>(lines[i]));
        QCOMPARE(Drawn(block), QStringList(rowFace));
        if (i == 0) continue;
        QVERIFY2(block.text().startsWith(QStringLiteral("      = ")), qPrintable(block.text()));
        QVERIFY2(equalsX(block) == x, qPrintable(QStringLiteral("%1, '%2': %3 against %4")
                                                     .arg(step, block.text())
                                                     .arg(equalsX(block))
                                                     .arg(x)));
      }
      // The lines around stay in the area's face: the answer's line among them.
      const QTextBlock answer = doc->findBlockByNumber(static_cast<int>(lines.back()) + 1);
      QVERIFY2(answer.text().startsWith(QStringLiteral("Ответ: det A = ")), qPrintable(answer.text()));
      QCOMPARE(Drawn(answer), QStringList(Expected(QFontInfo(form->Memo1->font()).family())));
      if (QTest::currentTestFailed()) return;
    }
  }

  // Copying gives the text and nothing else; the designed listings are
  // drawn as any text, and a run after an exact one leaves no row behind.
  void copiesPlainTextAndDrawsTheDesignedListingsAsBefore() {
    TypeMatrices2x2(form);
    Choose(core::kDeterminant);
    Compute();
    QVERIFY(!form->Memo1->Rows().Stretches().empty());
    const auto copied = [this] {
      QApplication::clipboard()->clear();
      form->Memo1->setFocus(Qt::TabFocusReason);
      QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClick(form->Memo1, Qt::Key_C, Qt::ControlModifier);
      const QMimeData* data = QApplication::clipboard()->mimeData();
      return data ? data->formats().join(QLatin1Char(' ')) + QLatin1Char('\n') + data->text() : QString();
    };
    QCOMPARE(copied(), QStringLiteral("text/plain\n") + form->Memo1->toPlainText());
    for (core::OperationId designed : {core::kProduct, core::kSum, core::kDifference}) {
      Choose(designed);
      Compute();
      QVERIFY(form->Memo1->Rows().Stretches().empty());
      const QString face = Expected(QFontInfo(form->Memo1->font()).family());
      for (QTextBlock b = form->Memo1->document()->begin(); b.isValid(); b = b.next()) {
        QVERIFY(b.layout()->formats().isEmpty());
        if (!b.text().isEmpty()) QCOMPARE(Drawn(b), QStringList(face));
      }
      QCOMPARE(copied(), QStringLiteral("text/plain\n") + form->Memo1->toPlainText());
    }
  }

  // What the user types is drawn in the area's face wherever it goes: in a
  // row's middle, at its end, on a line of its own; the run's characters
  // around it keep the row's face. Deleting takes from the rows too, and a
  // new run draws its own rows only.
  void typedTextTakesTheAreasFace() {
    TypeMatrix3x3();
    Choose(core::kInverse);
    Compute();
    QString text;
    const std::vector<std::size_t> rows = CoreRows(&text);
    TextAreaCheck area{form->Memo1};
    const QTextBlock row = form->Memo1->document()->findBlockByNumber(static_cast<int>(rows[1]));
    const QString written = row.text();
    const int start = row.position();
    const int length = static_cast<int>(written.size());
    QCOMPARE(area.Covered(start, start + length), QString(length, QLatin1Char('r')));

    form->Memo1->setFocus(Qt::TabFocusReason);
    area.Put(start + 2);
    TypeKeys(form->Memo1, QStringLiteral("78"));
    QCOMPARE(area.Covered(start, start + length + 2), QStringLiteral("rr..") + QString(length - 2, 'r'));
    QTest::keyClick(form->Memo1, Qt::Key_End);
    TypeKeys(form->Memo1, QStringLiteral("9"));
    QTest::keyClick(form->Memo1, Qt::Key_Return);
    TypeKeys(form->Memo1, QStringLiteral("1 2"));
    QCOMPARE(area.Covered(start, start + length + 7),
             QStringLiteral("rr..") + QString(length - 2, 'r') + QStringLiteral(".-..."));
    // Typed at the row's start; then the row's first character deleted.
    area.Put(start);
    TypeKeys(form->Memo1, QStringLiteral("5"));
    QTest::keyClick(form->Memo1, Qt::Key_Delete);
    QCOMPARE(area.Covered(start, start + 5), QStringLiteral(".r..r"));
    const QString shown = form->Memo1->toPlainText();
    QVERIFY(shown.contains(QStringLiteral("\n5") + written.mid(1, 1) + QStringLiteral("78") + written.mid(2) +
                           QStringLiteral("9\n1 2\n")));
    // The typed line is in the area's face, drawn as such.
    const QTextBlock typed = form->Memo1->document()->findBlockByNumber(static_cast<int>(rows[1]) + 1);
    QCOMPARE(typed.text(), QStringLiteral("1 2"));
    QCOMPARE(Drawn(typed), QStringList(Expected(QFontInfo(form->Memo1->font()).family())));

    Compute();
    CheckAligned(QStringLiteral("a run after typing"));
  }

  // The rows go with their text: a whole listing typed over, a run that
  // fails.
  void rowsGoWithTheirText() {
    TypeMatrix3x3();
    Choose(core::kInverse);
    Compute();
    form->Memo1->setFocus(Qt::TabFocusReason);
    QTest::keyClick(form->Memo1, Qt::Key_A, Qt::ControlModifier);
    TypeKeys(form->Memo1, QStringLiteral("1  2"));
    QCOMPARE(form->Memo1->toPlainText(), QStringLiteral("1  2"));
    QVERIFY(form->Memo1->Rows().Stretches().empty());
    QVERIFY(form->Memo1->document()->begin().layout()->formats().isEmpty());
    Compute();
    CheckAligned(QStringLiteral("a run after the area was emptied"));
    TypeOver(form->Cell('z', 3, 3), QStringLiteral("5/0"));
    ErrorBoxSeen box;
    CloseNextErrorBox(box);
    Compute();
    QVERIFY(box.seen);
    QCOMPARE(form->Memo1->toPlainText(), QString());
    QVERIFY(form->Memo1->Rows().Stretches().empty());
    TypeKeys(form->Memo1, QStringLiteral("1  2"));
    QVERIFY(form->Memo1->document()->begin().layout()->formats().isEmpty());
  }

 private:
  // Where the area puts its caret, and which characters it draws as rows.
  struct TextAreaCheck {
    ui::TextArea* area;
    void Put(int position) const {
      QTextCursor c = area->textCursor();
      c.setPosition(position);
      area->setTextCursor(c);
    }
    // 'r' for a character drawn as a row's, '.' for one in the area's
    // face, '-' for a line break.
    QString Covered(int from, int to) const {
      QString seen;
      for (int p = from; p < to; ++p) {
        const QTextBlock b = area->document()->findBlock(p);
        const int in = p - b.position();
        if (in == b.length() - 1) {
          seen += QLatin1Char('-');
          continue;
        }
        bool row = false;
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
          row = row ||
                (in >= f.start && in < f.start + f.length && f.format.hasProperty(QTextFormat::FontFamilies));
        seen += row ? QLatin1Char('r') : QLatin1Char('.');
      }
      return seen;
    }
  };
};

QTEST_MAIN(AlignedRowsTest)
#include "AlignedRowsTest.moc"
