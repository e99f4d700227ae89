#!/usr/bin/python3
"""A speech synthesizer that logs what it is asked to say, for the tests.

An utterance lasts a fifth of a second plus a third of the time a voice at
the reader's own rate would take for its characters, at most a second:
longer than the pauses inside a frame, so that a reader that cuts speech
short shows it in the log, and short enough to keep the tests quick. One
line per event:

    <seconds since the epoch> <utterance id> say <text>
    <seconds since the epoch> <utterance id> end
    <seconds since the epoch> <utterance id> cut

Line breaks in a text are written as "\\n".

    synthesizer.py command LOG RATE TEXT   one utterance, as a reader's
        generic speech command runs it; SIGTERM or any other end before
        its time cuts it short
    synthesizer.py speechd LOG RATE TEXT   the same, as speech-dispatcher's
        generic module runs it, once for each part of a text (it parts a
        text at its blank lines); a line that is a lone "." and what follows
        are dropped: SSIP ends a text with that line and never sends one in
        a text, yet the module at times leaks it, with leftovers of the
        text before, into the next one. On a busy machine the module at
        times runs an empty part and then the part before it again: the
        empty part is logged as "leak", the repeat as "repeat", and
        neither is said
    synthesizer.py emacspeak LOG           a speech server that reads the
        emacspeak protocol on its standard input: "q {text}" queues,
        "d" speaks the queue, "s" stops, "tts_say {text}" says at once,
        "tts_set_speech_rate {wpm}" sets the rate
"""
import os
import select
import signal
import sys
import time

DEFAULT_RATE = 175.0  # words a minute
SHORTEST = 0.2  # seconds
LONGEST = 1.0


def duration(text, rate):
    # About six characters a word, blank included.
    per_character = 60.0 / (max(rate, 40.0) * 6.0)
    return min(SHORTEST + per_character * len(text) / 3.0, LONGEST)


class Log:
    def __init__(self, path):
        self.fd = os.open(path, os.O_WRONLY | os.O_APPEND | os.O_CREAT, 0o644)

    def write(self, ident, event, text=None):
        line = '%.3f %s %s' % (time.time(), ident, event)
        if text is not None:
            line += ' ' + escaped(text)
        # One write per line: lines of several processes never mix.
        os.write(self.fd, (line + '\n').encode('utf-8', 'replace'))


def watch_for_kill(log, ident):
    """A reader may end the synthesizer with a signal it cannot catch
    (speech-dispatcher kills its generic module's command): a watcher in a
    session of its own logs the cut when the utterance's process is gone
    without having said that it ended."""
    read_end, write_end = os.pipe()
    if os.fork() == 0:
        os.close(write_end)
        os.setsid()
        if os.fork() == 0:
            if not os.read(read_end, 1):
                log.write(ident, 'cut')
        os._exit(0)
    os.close(read_end)
    os.wait()
    return write_end


def one_utterance(log, rate, text):
    ident = 'p%d' % os.getpid()
    watcher = watch_for_kill(log, ident)

    def finish(event):
        log.write(ident, event)
        os.write(watcher, b'x')
        os._exit(0)

    signal.signal(signal.SIGTERM, lambda *_: finish('cut'))
    log.write(ident, 'say', text)
    time.sleep(duration(text, rate))
    finish('end')


def braced(argument):
    argument = argument.strip()
    if argument.startswith('{') and argument.endswith('}'):
        return argument[1:-1]
    return argument


class EmacspeakServer:
    def __init__(self, log):
        self.log = log
        self.rate = DEFAULT_RATE
        self.queued = []  # waiting for "d"
        self.pending = []  # dispatched, not yet begun
        self.current = None  # (id, ends at)
        self.count = 0

    def stop(self):
        if self.current is not None:
            self.log.write(self.current[0], 'cut')
        self.current = None
        self.pending = []

    def command(self, line):
        name, _, argument = line.partition(' ')
        if name == 'q':
            self.queued.append(braced(argument))
        elif name == 'd':
            self.pending += self.queued
            self.queued = []
        elif name == 's':
            self.stop()
            self.queued = []
        elif name == 'tts_say':
            self.stop()
            self.pending = [braced(argument)]
        elif name == 'tts_set_speech_rate':
            try:
                self.rate = float(braced(argument))
            except ValueError:
                pass

    def advance(self):
        now = time.time()
        if self.current is not None and now >= self.current[1]:
            self.log.write(self.current[0], 'end')
            self.current = None
        while self.current is None and self.pending:
            text = self.pending.pop(0)
            self.count += 1
            ident = 'e%d' % self.count
            self.log.write(ident, 'say', text)
            self.current = (ident, now + duration(text, self.rate))

    def run(self):
        unread = b''
        while True:
            self.advance()
            timeout = None if self.current is None else max(0.0, self.current[1] - time.time())
            ready, _, _ = select.select([0], [], [], timeout)
            if not ready:
                continue
            data = os.read(0, 4096)
            if not data:
                self.stop()
                return
            unread += data
            while b'\n' in unread:
                line, unread = unread.split(b'\n', 1)
                self.command(line.decode('utf-8', 'replace').rstrip('\r'))


def escaped(text):
    return text.replace('\\', '\\\\').replace('\n', '\\n')


def repeats_after_a_leak(path, text):
    """The last part said is `text`, and an empty part came after it."""
    last, leaked = None, False
    with open(path, encoding='utf-8', errors='replace') as lines:
        for line in lines:
            fields = line.rstrip('\n').split(' ', 3)
            if len(fields) < 3:
                continue
            if fields[2] == 'say':
                last, leaked = (fields[3] if len(fields) > 3 else ''), False
            elif fields[2] == 'leak':
                leaked = True
            elif fields[2] == 'repeat':
                leaked = False
    return leaked and last == escaped(text)


def main():
    mode, log = sys.argv[1], Log(sys.argv[2])
    if mode in ('command', 'speechd'):
        try:
            rate = float(sys.argv[3])
        except ValueError:
            rate = DEFAULT_RATE
        text = sys.argv[4]
        if mode == 'speechd':
            lines = text.split('\n')
            if '.' in lines:
                text = '\n'.join(lines[:lines.index('.')])
            ident = 'p%d' % os.getpid()
            if not text.strip():
                log.write(ident, 'leak')
                return
            if repeats_after_a_leak(sys.argv[2], text):
                log.write(ident, 'repeat')
                return
        one_utterance(log, rate, text)
    elif mode == 'emacspeak':
        EmacspeakServer(log).run()
    else:
        sys.exit('synthesizer.py: unknown mode ' + mode)


if __name__ == '__main__':
    main()
