#pragma once
// A small kit for drawing the paper forms that the sheets print into. Every
// function takes a painter set up in the form's own millimetre space (one
// unit is one millimetre, origin at the sheet's top-left), so a form is laid
// out on exactly the coordinates its sheet prints at.

#include <QPainter>
#include <QRectF>
#include <QString>

namespace printing::kit
{

// Widths of the form's lines, in millimetres.
inline constexpr double kRule = 0.2;  // ordinary rules between cells
inline constexpr double kFrame = 0.6; // the frame round a table or a part

// The height of a text of the given point size, in millimetres.
double emMm(double sizePt);
// The width of a text in the forms' typeface at the given point size.
double textWidthMm(const QString& text, double sizePt);

void rule(QPainter& p, double x1, double y1, double x2, double y2, double width = kRule);
void dashedRule(QPainter& p, double x1, double y1, double x2, double y2, double width = kRule);
void box(QPainter& p, const QRectF& r, double width = kRule);
// A light tint behind a caption cell, as the printed forms shade them.
void shade(QPainter& p, const QRectF& r);
// Strikes a cell through from its lower left to its upper right corner, for
// boxes that do not apply to a row.
void strike(QPainter& p, const QRectF& r);

// A text whose em box has its top-left corner at (x, y).
void text(QPainter& p, double x, double y, const QString& s, double sizePt);
// A text ending at x (right-aligned), top at y.
void textRight(QPainter& p, double xRight, double y, const QString& s, double sizePt);

// A caption inside a cell: lines split at '\n', centred as a block
// (horizontally as the alignment asks), drawn smaller when a line would
// not fit the cell's width or the block its height, never clipped.
void caption(QPainter& p, const QRectF& cell, const QString& s, double sizePt,
             Qt::Alignment align = Qt::AlignCenter);
// A vertical caption: one character under the other, centred on the cell
// and spread evenly over its height (at most 1.5 ems apart).
void verticalCaption(QPainter& p, const QRectF& cell, const QString& s, double sizePt);

// A letter or number in a circle (Ⓐ, ①, ㉔ ...), drawn here because the
// forms' typeface lacks most of them. centre and diameter in millimetres.
void circled(QPainter& p, QPointF centre, double diameter, const QString& inside);

} // namespace printing::kit
