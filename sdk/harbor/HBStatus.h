#pragma once
// Status codes of the framework, module and stream operations (0 is success).
#include <stdint.h>

typedef uint32_t HBSTATUS;

enum HBStatusCode
{
    HB_OK            = 0,      // success
    HB_NOTIMPL       = 1,      // not implemented, no such procedure or event
    HB_EXISTS        = 2,      // already exists
    HB_NOTFOUND      = 3,      // not found; also the end of a list being read
    HB_BUFFERSMALL   = 5,      // buffer too small
    HB_REFUSED       = 6,      // refused: closing, no main window, already started, wrong mode
    HB_INVALID       = 8,      // invalid argument or data
    HB_NOHANDLER     = 10,     // the addressed handler is not registered
    HB_REGFAILED     = 12,     // handler registration failed
    HB_NUMBERTEXT    = 13,     // a number cannot be written as text
    HB_WRONGKIND     = 15,     // a value of the wrong kind
    HB_BADTEXT       = 16,     // bad text for a value, duplicate key, settings that cannot be unpacked
    HB_MISMATCH      = 17,     // object mismatch
    HB_UNCHANGED     = 19,     // unchanged
    HB_FAIL          = 0xFFFF  // failure or exception
};
