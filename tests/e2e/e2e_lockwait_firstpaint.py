#!/usr/bin/python3
"""The sending window in a wait for the database that begins before its first paint.

Another program holds the write lock on SMS.mdb before Αποστολή is pressed in the docked
out-box. The batch reads its message, shows its window and, before the request leaves,
waits for the lock to mark the row: the window is shown just before the wait, so the
toolkit has not painted it yet. During the wait the window must show its picture (not one
flat colour), and when another window laid over it is taken away, its own picture again.
Then the lock is let go: the message is sent once and is in the sent box once, and no box
was shown, which also tells that every look above fell inside the program's wait. A wait
that ran out shows the failure box and sends nothing; then the looks tell nothing (the
machine was slower than the program's 5 s), the box is closed and Αποστολή pressed again.
"""

import os
import sqlite3
import sys
import time

import vantrel_e2e as e2e

MESSAGE_ID = 1001
CREDITS = 250
TITLE = "Αποστολή Μηνυμάτων"
# How long the program waits for a lock before it gives up: every look at the window while
# the lock is held must fall within it.
PROGRAM_WAIT = 5.0
# A wait that runs out before the looks are done tells nothing: the press is tried again.
ATTEMPTS = 3


def only(ids):
    return ids[0] if len(ids) == 1 else None


def look_while_held(s, send):
    """Sends with the write lock held by another program, looks at the sending window in
    the wait and lets the lock go: (what went wrong in the looks or None, how they ended)."""
    # Another program writing: it holds the write lock, which lets the batch read its
    # message and show its window, and keeps its first write waiting.
    holder = sqlite3.connect(os.path.join(s.folder, "SMS.mdb"), isolation_level=None)
    holder.execute("BEGIN IMMEDIATE")
    try:
        s.click(send)
        pressed = time.monotonic()
        # From here until the lock is let go the program is inside its wait: only the X
        # server is asked about it, never the accessibility bus, which it does not answer.
        sending = e2e.wait_for("the sending window", lambda: only(s.x_windows(TITLE)),
                               limit=PROGRAM_WAIT)
        box = s.geometry(sending)
        picture = s.settled_pixels(box, "the sending window's picture during the wait",
                                   PROGRAM_WAIT, accept=lambda now: not e2e.flat(now))
        s.shot("sending-while-waiting.png", box=box)

        # Another window over the sending window, then gone: what it covered is uncovered.
        cover = s.cover(box)
        e2e.wait_for("the covering window", lambda: s.pixels(box) != picture,
                     limit=PROGRAM_WAIT)
        e2e.end(cover)
        e2e.wait_for("the sending window's own picture again, uncovered during the wait",
                     lambda: s.pixels(box) == picture, limit=PROGRAM_WAIT)
        looked = time.monotonic() - pressed
        print("looked at the waiting window for %.1f s after the press" % looked)
        return None, "the looks were done %.1f s after the press" % looked
    except e2e.Failed as failed:
        return str(failed), str(failed)
    finally:
        holder.execute("ROLLBACK")
        holder.close()


def scenario(s):
    s.install()
    record = os.path.join(s.work, "requests")
    os.makedirs(record)
    port = s.service(MESSAGE_ID, CREDITS, record=record)
    window, _, send = s.outbox_shown(port, ("Προσφορά",), "Καλημέρα σε όλους")

    for attempt in range(1, ATTEMPTS + 1):
        failure, how = look_while_held(s, send)
        # The lock is let go: the message goes and the credits come, unless the program's
        # wait ran out during the looks, which a loaded machine may make slower than it.
        outcome = e2e.wait_for("the credits in the status bar or the box of a wait that ran out",
                               lambda: s.find("%d SMS" % CREDITS) or s.windows_saying("Σφάλμα"),
                               limit=60)
        if not isinstance(outcome, list):
            break
        print("try %d: the program's wait ran out before the looks were done (%s)"
              % (attempt, how))
        s.click(s.wait_find("the box's button", "OK", within=outcome[0]))
        e2e.wait_for("the box gone", lambda: not s.windows_saying("Σφάλμα"))
        e2e.wait_for("the sending window gone", lambda: not s.x_windows(TITLE))
    else:
        raise e2e.Failed("in %d tries the looks never fell inside the program's wait (the "
                         "last: %s)" % (ATTEMPTS, how))
    if failure:
        raise e2e.Failed(failure)

    # The lock let go inside the wait: the message went once and is recorded once.
    e2e.check_equal("the requests", sorted(os.listdir(record)),
                    ["request-1.bin", "request-2.bin"])
    e2e.check_equal("the sent box",
                    s.sql("SELECT msg_title, msg_text, msg_SID, msg_Status FROM sended_messages"),
                    [("Προσφορά", "Καλημέρα σε όλους", MESSAGE_ID, 1)])
    e2e.check_equal("rows in the out-box", s.sql("SELECT COUNT(*) FROM outbox_messages"),
                    [(0,)])
    if s.windows_saying("Σφάλμα"):
        raise e2e.Failed("a box was shown")
    s.exit_program(window)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
