// Printing through Qt's printer, answered by a script where one plays the user.

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryFile>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <algorithm>
#include <memory>

#include "platform/layer_internal.h"
#include "platform/script_hook.h"

using namespace layer;

struct Printer::Impl {
    std::unique_ptr<QPrinter> printer;
    std::unique_ptr<QPainter> painter;
    bool pageStarted = false;
    int lineWidth = 0;
    // A PDF file is printed into `draft` and put in place of `target` at the end.
    QString draft, target;
};

namespace {
PdfPlacer g_placer = nullptr;

// A PDF file chosen for the printout is not written where it stands: Qt's
// writer says nothing of a write that failed, and a printout that is
// stopped half-way would leave a torn file in place of the old one.
bool printIntoDraft(QPrinter& p, QString& draft, QString& target)
{
    draft.clear();
    target.clear();
    if (!g_placer || p.outputFormat() != QPrinter::PdfFormat || p.outputFileName().isEmpty()) return true;
    QTemporaryFile file(QDir::tempPath() + "/torvik-printout.XXXXXX.pdf");
    file.setAutoRemove(false);
    if (!file.open()) return false;
    draft = file.fileName();
    file.close();
    target = p.outputFileName();
    p.setOutputFileName(draft);
    return true;
}

// A whole PDF ends with its %%EOF line.
bool wholePdf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly) || f.size() < 6) return false;
    f.seek(std::max<qint64>(0, f.size() - 64));
    return f.readAll().trimmed().endsWith("%%EOF");
}
}  // namespace

void setPdfPlacer(PdfPlacer placer) { g_placer = placer; }

Printer::Printer() : impl_(new Impl) {}

Printer::~Printer()
{
    if (isOpen()) close();
}

namespace {
// The paper of a page size's key ("A4", "Letter"); an invalid size for none.
QPageSize paperOf(const std::string& key)
{
    for (int id = 0; id <= QPageSize::LastPageSize; ++id) {
        const QPageSize size(static_cast<QPageSize::PageSizeId>(id));
        if (ss(size.key()) == key) return size;
    }
    return QPageSize();
}

// Where no dialog chose the paper, the default printer's paper: a QPrinter
// turned to PDF forgets it and takes the PDF engine's own.
void defaultPaper(QPrinter& p)
{
    const QPageSize size = QPrinterInfo::defaultPrinter().defaultPageSize();
    if (size.isValid()) p.setPageSize(size);
}
}  // namespace

namespace {
// The file printed into last, proposed again: the dialog's own proposal,
// print.pdf in the home folder, was never where the user printed.
std::string lastPrintFile;

std::string proposedPrintFile(const std::string& folder)
{
    if (!lastPrintFile.empty()) return lastPrintFile;
    if (folder.empty()) return {};
    return folder + (folder.back() == '/' ? "" : "/") + "print.pdf";
}
}  // namespace

bool Printer::open(const std::string& folder)
{
    impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    QPrinter& p = *impl_->printer;
    const std::string proposal = proposedPrintFile(folder);
    if (ScriptHook* user = ScriptHook::active()) {
        ShownRecord shown{"printer", 0, "Print", {}, proposal};
        ScriptStep* step = user->match("printer", {});
        if (!step || step->cancelled || step->answer.empty()) {
            user->record(shown);
            if (!step) user->reportUnexpected("printer dialog");
            impl_->printer.reset();
            return false;
        }
        p.setOutputFormat(QPrinter::PdfFormat);
        p.setOutputFileName(qs(step->answer));
        lastPrintFile = step->answer;
        if (step->paper.empty()) {
            defaultPaper(p);
        } else if (const QPageSize size = paperOf(step->paper); size.isValid()) {
            p.setPageSize(size);
        } else {
            user->reportUnexpected("no paper \"" + step->paper + "\" in the printer dialog");
        }
        shown.text = paperName();
        user->record(shown);
    } else {
        // Where no printer is installed the dialog still offers printing to a PDF file.
        if (QPrinterInfo::availablePrinterNames().isEmpty()) p.setOutputFormat(QPrinter::PdfFormat);
        // A file name would turn a real printer into printing to a file.
        if (p.outputFormat() == QPrinter::PdfFormat && !proposal.empty()) p.setOutputFileName(qs(proposal));
        QPrintDialog dialog(&p);
        keepAboveStayingWindows(&dialog);
        if (dialog.exec() != QDialog::Accepted) {
            impl_->printer.reset();
            return false;
        }
        if (p.outputFormat() == QPrinter::PdfFormat && !p.outputFileName().isEmpty())
            lastPrintFile = ss(p.outputFileName());
    }
    impl_->pageStarted = false;
    if (!printIntoDraft(p, impl_->draft, impl_->target)) {
        impl_->printer.reset();
        return false;
    }
    return true;
}

bool Printer::openPdf(const std::string& path)
{
    impl_->printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impl_->printer->setOutputFormat(QPrinter::PdfFormat);
    impl_->printer->setOutputFileName(qs(path));
    defaultPaper(*impl_->printer);
    impl_->pageStarted = false;
    if (!printIntoDraft(*impl_->printer, impl_->draft, impl_->target)) {
        impl_->printer.reset();
        return false;
    }
    return true;
}

bool Printer::isOpen() const { return impl_->printer != nullptr; }

std::string Printer::paperName() const
{
    return impl_->printer ? ss(impl_->printer->pageLayout().pageSize().key()) : std::string();
}

// Has to come before any drawing, which does nothing without a painter. Beginning the painter
// opens page one by itself, so only later calls ask the printer for a page: three calls give three
// pages.
bool Printer::newPage()
{
    if (!impl_->printer) return false;
    if (!impl_->painter) {
        impl_->painter = std::make_unique<QPainter>();
        if (!impl_->painter->begin(impl_->printer.get())) {
            impl_->painter.reset();
            return false;
        }
        impl_->pageStarted = true;
        return true;
    }
    return impl_->printer->newPage();
}

int Printer::pageWidth() const { return impl_->printer ? impl_->printer->width() : 0; }
int Printer::pageHeight() const { return impl_->printer ? impl_->printer->height() : 0; }
int Printer::resolution() const { return impl_->printer ? impl_->printer->resolution() : 0; }
void Printer::setLineWidth(int pixels) { impl_->lineWidth = std::max(0, pixels); }

void Printer::text(int x, int y, const std::string& s, const FontSpec& font)
{
    if (!impl_->painter) return;
    QFont f = toQFont(font);
    f.setStyleStrategy(QFont::PreferDefault);
    impl_->painter->setFont(f);
    impl_->painter->setPen(Qt::black);
    // The point is the left end of the text's baseline, not its top left corner.
    impl_->painter->drawText(x, y, qs(s));
}

std::pair<int, int> Printer::textSize(const std::string& s, const FontSpec& font) const
{
    if (!impl_->printer) return {0, 0};
    // Measured for the printer, so the sizes are in the same pixels as pageWidth() and need an
    // open job but no page.
    QFontMetrics m(toQFont(font), impl_->printer.get());
    return {m.horizontalAdvance(qs(s)), m.height()};
}

void Printer::line(int x1, int y1, int x2, int y2)
{
    if (!impl_->painter) return;
    impl_->painter->setPen(QPen(Qt::black, impl_->lineWidth, Qt::SolidLine));
    impl_->painter->drawLine(x1, y1, x2, y2);
}

void Printer::rectangle(int x1, int y1, int x2, int y2)
{
    if (!impl_->painter) return;
    impl_->painter->setPen(QPen(Qt::black, impl_->lineWidth, Qt::SolidLine));
    impl_->painter->setBrush(Qt::NoBrush);
    impl_->painter->drawRect(QRect(QPoint(x1, y1), QPoint(x2, y2)));
}

bool Printer::drawPicture(const Picture& picture, int x, int y, int width, int height)
{
    if (!impl_->painter || !picture.loaded()) return false;
    const QImage& image = picture.impl()->image;
    // For a 400 by 300 image, height 150 alone gives width 400 * 150 / 300 = 200, and width 200
    // alone gives height 150. With neither, each image pixel takes one printer pixel.
    if (width <= 0 && height <= 0) {
        width = image.width();
        height = image.height();
    } else if (width <= 0) {
        width = image.width() * height / image.height();
    } else if (height <= 0) {
        height = image.height() * width / image.width();
    }
    impl_->painter->drawImage(QRect(x, y, width, height), image);
    return true;
}

bool Printer::close()
{
    bool ok = true;
    const bool printed = impl_->painter != nullptr;
    if (impl_->painter) ok = impl_->painter->end();
    impl_->painter.reset();
    impl_->printer.reset();
    if (!impl_->draft.isEmpty()) {
        // Nothing printed leaves the chosen file as it was, as printing in place did.
        if (printed)
            ok = ok && wholePdf(impl_->draft) &&
                 g_placer(impl_->draft.toLocal8Bit().toStdString(), impl_->target.toLocal8Bit().toStdString()) == 0;
        QFile::remove(impl_->draft);
        impl_->draft.clear();
    }
    return ok;
}
