#include "platform/application.h"
#include "platform/cups.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main(int argc, char** argv)
{
    // As the program does at start-up: the print tests leave workers
    // writing to servers that have gone.
    platform::ignoreBrokenPipes();
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    setenv("TZ", "Asia/Tokyo", 1);
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
    // The program's own application object: the window tests meet what the
    // program's windows meet (the key tracker from the first key on, and the
    // last resort for an exception that reaches Qt's event loop).
    platform::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
