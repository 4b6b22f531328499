// The three paper forms: each stays inside a printer's margin (nothing
// beyond x 283 mm or y 200 mm) and carries its rules and captions.
// RAKUMORE_PICTURE_DIR=folder saves each form as a PNG there, to look at.

#include "printing/pictures/formpictures.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{

constexpr double kPxPerMm = 8.0;

struct FormCase {
    const char* name;
    std::function<void(QPainter&)> paint;
    double widthMm, heightMm;
};

QImage render(const FormCase& f)
{
    QImage image(int(f.widthMm * kPxPerMm), int(f.heightMm * kPxPerMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(kPxPerMm, kPxPerMm);
    f.paint(p);
    p.end();
    return image;
}

bool inked(const QImage& image, int x, int y)
{
    return qGray(image.pixel(x, y)) < 250;
}

class FormPictures : public ::testing::TestWithParam<FormCase>
{
};

TEST_P(FormPictures, StaysInsideThePrintableAreaAndCarriesAForm)
{
    const FormCase& f = GetParam();
    const QImage image = render(f);
    if (const char* dir = std::getenv("RAKUMORE_PICTURE_DIR"))
        image.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + QLatin1String(f.name) +
                   QStringLiteral(".png"));

    const int limitX = int(283.0 * kPxPerMm), limitY = int(200.0 * kPxPerMm);
    int outside = 0, inside = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (inked(image, x, y))
                (x >= limitX || y >= limitY ? outside : inside)++;
    EXPECT_EQ(outside, 0) << f.name << " draws beyond x 283 or y 200";
    // A form is mostly paper, but a good part of it is rules and captions.
    const double share = double(inside) / (double(image.width()) * image.height());
    EXPECT_GT(share, 0.03) << f.name;
    EXPECT_LT(share, 0.40) << f.name;
}

INSTANTIATE_TEST_SUITE_P(
    Forms, FormPictures,
    ::testing::Values(FormCase{"ledger", printing::paintLedgerForm, 296, 209},
                      FormCase{"dependants", printing::paintDependantsForm, 296, 209},
                      FormCase{"insurance", printing::paintInsuranceForm, 291, 208}),
    [](const auto& c) { return std::string(c.param.name); });

} // namespace
