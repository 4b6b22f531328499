#pragma once
// The form pictures that sheets are printed over, drawn by our own code as
// vector forms. A sheet names its picture and the rectangle it fills; the
// printer backends that draw (the real printer and PDF) look the name up
// here, the recorder only records the name.

#include <functional>
#include <string>

class QPainter;

namespace platform
{

// Draws one form in the picture's own millimetre space: origin at the
// picture's top-left, x right, y down, one unit a millimetre. The backend
// maps that space onto the rectangle the sheet asks for.
using FormPicturePainter = std::function<void(QPainter& painter)>;

struct FormPicture {
    double widthMm = 0;
    double heightMm = 0;
    FormPicturePainter paint;
    // Tells this registration from the one it replaced under the same name,
    // so that what was measured of the old picture is not taken for the new.
    int serial = 0;
};

// Registers (or replaces) the picture NAME with its natural size in mm.
void registerFormPicture(const std::string& name, double widthMm, double heightMm,
                         FormPicturePainter painter);

// nullptr when no picture of that name is registered; printing such a
// picture fails the job.
const FormPicture* findFormPicture(const std::string& name);

} // namespace platform
