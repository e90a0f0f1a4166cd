#pragma once

#include <dlfcn.h>

/** Replaces Xlib's default error handler, which ends the process on any
    error. Without a window manager (as under Xvfb) some window-manager atoms
    do not exist, and setting properties on them fails harmlessly; with this
    handler a program that opens windows carries on, as a host would. */
inline void tolerateXErrors()
{
    using Handler = int (*) (void*, void*);
    using SetHandler = Handler (*) (Handler);

    if (auto* x11 = ::dlopen ("libX11.so.6", RTLD_LAZY))
        if (auto set = reinterpret_cast<SetHandler> (::dlsym (x11, "XSetErrorHandler")))
            set ([] (void*, void*)
                 { return 0; });
}
