/*
 * Keeps form pictures by name in one process-wide map that lives for the whole run; registering
 * again under a name replaces the entry.
 */
#include "platform/formpictures.h"

#include <map>

namespace platform
{

namespace
{
std::map<std::string, FormPicture>& registry()
{
    static std::map<std::string, FormPicture> pictures;
    return pictures;
}
} // namespace

void registerFormPicture(const std::string& name, double widthMm, double heightMm,
                         FormPicturePainter painter)
{
    static int serial = 0;
    // Serials start at 1 and grow with each registration, so a replacement never carries its
    // predecessor's serial.
    registry()[name] = FormPicture{widthMm, heightMm, std::move(painter), ++serial};
}

const FormPicture* findFormPicture(const std::string& name)
{
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

} // namespace platform
