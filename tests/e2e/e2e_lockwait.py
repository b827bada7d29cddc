#!/usr/bin/python3
"""A message the service accepts while another program holds the database, in the real window.

When the send request arrives the service (accepting_service) takes the write lock on
SMS.mdb, as another program writing would, and answers that it accepted the message
(number 1001). The lock is kept while the scenario looks at the program and for
10 s at least, so that the program's move of the message to the sent box waits past the
usual 5 s wait for a lock. Meanwhile its windows must keep their pictures: another window
is laid over them and taken away, and what it uncovered must be shown again while the
lock is still held. The sending window's status line says that the program waits for the
database once its first short try for the lock fails, which may come at any moment of
these looks: there the program's own picture is asked for (nothing of the covering
window, not one flat colour), everywhere else exactly the picture before. Once the lock
is let go the message is in the sent box once, with the service's number, and no box was
shown.
"""

import os
import sys
import threading
import time

import vantrel_e2e as e2e
from accepting_service import CREDITS, AcceptingService

HELD = 10.0  # seconds the lock is kept at least, from the moment the request arrives
# The program's own wait for the lock on an accepted message, as long as it may be held.
PROGRAM_WAIT = 60.0
MESSAGE_ID = 1001
SENDING = "Αποστολή Μηνυμάτων"


def only(ids):
    return ids[0] if len(ids) == 1 else None


def covered(pixels):
    """True when the covering window's colour is in the pixels."""
    return any(pixel == e2e.COVER for row in pixels for pixel in row)


def split(pixels, box, inner):
    """The pixels of `box` as (those inside the rectangle `inner`, those outside it)."""
    left, top = inner[0] - box[0], inner[1] - box[1]
    start, end = max(left, 0), max(left + inner[2], 0)
    inside, outside = [], []
    for j, row in enumerate(pixels):
        if top <= j < top + inner[3]:
            inside.append(row[start:end])
            outside.append(row[:start] + row[end:])
        else:
            outside.append(row)
    return inside, outside


def scenario(s):
    s.install()
    service = AcceptingService(os.path.join(s.folder, "SMS.mdb"), [MESSAGE_ID])
    try:
        run(s, service)
    finally:
        service.close()


def run(s, service):
    window, _, send = s.outbox_shown(service.port, ("Προσφορά",), "Καλημέρα σε όλους")
    box = s.geometry(window)

    s.click(send)
    if not service.locked.wait(e2e.STEP_LIMIT):
        raise e2e.Failed("the service received no send request")
    locked_at = time.monotonic()

    def left():
        """What is left of the program's wait for the lock, less a margin for the last look."""
        return max(PROGRAM_WAIT - (time.monotonic() - locked_at) - e2e.STEP_LIMIT / 3, 0.0)

    # From here until the lock is let go the program is inside its wait: only the X server
    # is asked about it, never the accessibility bus, which it does not answer meanwhile.
    sending = e2e.wait_for("the sending window", lambda: only(s.x_windows(SENDING)),
                           limit=left())
    in_sending = s.geometry(sending)
    s.settled_pixels(in_sending, "the sending window's picture", left(),
                     accept=lambda now: not e2e.flat(now))
    before = s.settled_pixels(box, "the program's windows at rest in the wait", left())
    if covered(before):
        raise e2e.Failed("the program's windows show the covering window's colour already")
    s.shot("waiting.png", box=box)
    _, around_before = split(before, box, in_sending)

    # Another window over the program's, then gone: the part it covered is uncovered.
    cover = s.cover(box)
    e2e.wait_for("the covering window", lambda: covered(s.pixels(box)), limit=left())
    e2e.end(cover)

    def shown_again(now):
        sending_part, around = split(now, box, in_sending)
        return not covered(now) and around == around_before and not e2e.flat(sending_part)

    try:
        s.settled_pixels(box, "the uncovered part shown again", left(), accept=shown_again)
    except e2e.Failed:
        s.shot("uncovered-while-waiting.png", box=box)
        raise e2e.Failed("the uncovered part of the window was not shown again during the "
                         "wait (see waiting.png and uncovered-while-waiting.png)")
    s.shot("uncovered.png", box=box)

    # The lock let go, past the usual wait.
    threading.Timer(max(0.0, locked_at + HELD - time.monotonic()), service.release).start()
    # The lock let go past the usual wait: the message is recorded once, then the credits.
    if not service.released.wait(HELD + e2e.STEP_LIMIT):
        raise e2e.Failed("the lock was never let go")
    if time.monotonic() - locked_at < HELD:
        raise e2e.Failed("the lock was let go before the usual wait for it had passed")
    s.wait_find("the credits in the status bar", "%d SMS" % CREDITS, limit=60)
    e2e.check_equal("the requests", service.scripts, ["/prog/send.php", "/prog/credits.php"])
    e2e.check_equal("the sent box",
                    s.sql("SELECT msg_title, msg_text, msg_SID, msg_Status FROM sended_messages"),
                    [("Προσφορά", "Καλημέρα σε όλους", MESSAGE_ID, 1)])
    e2e.check_equal("rows in the out-box", s.sql("SELECT COUNT(*) FROM outbox_messages"),
                    [(0,)])
    if s.windows_saying("Σφάλμα") or s.windows_saying("Το μήνυμα"):
        raise e2e.Failed("a box was shown")
    s.exit_program(window)


if __name__ == "__main__":
    sys.exit(e2e.main(scenario))
