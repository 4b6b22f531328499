#pragma once
// The program ends by std::_Exit, which skips the leak check that the
// sanitizer makes at exit: an end of the program makes it itself, first.

#if defined(__SANITIZE_ADDRESS__)
#define RAKUMORE_LEAK_CHECK 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAKUMORE_LEAK_CHECK 1
#endif
#endif
#ifdef RAKUMORE_LEAK_CHECK
#include <sanitizer/lsan_interface.h>
#endif

#include <QFontDatabase>
#include <QStringList>

namespace platform
{

// fontconfig leaks 288 bytes in 2 blocks of its own as it parses its
// configuration, which it does once, when Qt's font database first loads.
// A sanitizer build loads the database at start while LeakSanitizer looks
// away: that leak is not reported, and every other still is, a font or a
// pattern of the program's own included. Elsewhere the database loads when
// it is first used, as ever. Called with the application object made.
inline void loadFontsUnwatched()
{
#ifdef RAKUMORE_LEAK_CHECK
    const __lsan::ScopedDisabler lookingAway;
    QFontDatabase::families();
#endif
}

// In a sanitizer build: looks at what the program still holds as it ends,
// and on a leak reports it and ends the process with the sanitizer's
// failing exit code. Elsewhere nothing.
inline void checkLeaksAtTheEnd()
{
#ifdef RAKUMORE_LEAK_CHECK
    __lsan_do_leak_check();
#endif
}

} // namespace platform
