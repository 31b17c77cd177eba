/*
 * Turns waiting key bytes into the globe's print, exit or none answers; getch would block without
 * the kbhit poll.
 */
#include "globe/globe_key.h"

GlobeKey read_waiting_globe_key()
{
    int key = getch();
    if (key == platform::EXTENDED_KEY)
        key = getch();
    if (key == platform::SCAN_F6)
        return GLOBE_KEY_PRINT;
    if (key == platform::KEY_ESC)
        return GLOBE_KEY_EXIT;
    return GLOBE_KEY_NONE;
}

GlobeKey read_globe_key()
{
    return poll_globe_key().value_or(GLOBE_KEY_NONE);
}
