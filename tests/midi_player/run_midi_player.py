#!/usr/bin/env python3
"""Drives the built vorda-midi the way vorda does: a signal file rewritten
with two lines (written beside and renamed over), MIDI files made by
midi_files.py, and --output-file so that the music goes to a WAV file
rendered in real time instead of a sound card. Each case checks what can be
heard in the WAV file at the times the commands were sent.

Usage: run_midi_player.py CASE VORDA_MIDI
Cases: play_stop_exit, once_and_repeat, parent_gone, parent_died_unreaped,
       without_sound_font, without_audio_device
"""
import array
import ctypes
import os
import pathlib
import subprocess
import sys
import tempfile
import time
import wave

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import midi_files  # noqa: E402

# Peaks of 16-bit samples: the organ of midi_files plays at about 1200; the
# renderer's dither alone stays at 1 or 2.
SOUND = 300
SILENCE = 50
STARTUP_LIMIT = 15.0
EXIT_LIMIT = 5.0


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def write_signal(path, command, argument=b""):
    """Rewrites the signal file as the kernel does: "\\r\\n" line ends, a new
    file renamed over the old one."""
    fresh = path.with_name(path.name + ".new")
    fresh.write_bytes(command + b"\r\n" + argument + b"\r\n")
    os.replace(fresh, path)
    return time.monotonic()


class Player:
    """vorda-midi running in `folder`, writing OUT.wav there."""

    def __init__(self, program, folder, extra=(), env=None, output=True):
        self.folder = folder
        self.signal = folder / "sig"
        self.wav = folder / "out.wav"
        command = [program, "--signal", str(self.signal)]
        if output:
            command += ["--output-file", str(self.wav)]
        self.process = subprocess.Popen(command + list(extra), cwd=folder, stdin=subprocess.DEVNULL,
                                        stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, env=env)
        self.start = None
        self.said = None

    def wait_until_rendering(self):
        """The moment the WAV file appears is the start of its clock."""
        end = time.monotonic() + STARTUP_LIMIT
        while not self.wav.exists():
            check(self.process.poll() is None, "the player ended before it began: " + self.stderr_text())
            check(time.monotonic() < end, "no output file after %.0f s" % STARTUP_LIMIT)
            time.sleep(0.01)
        self.start = time.monotonic()

    def send(self, command, argument=b""):
        return write_signal(self.signal, command, argument) - (self.start or 0.0)

    def wait_for_exit(self, since):
        try:
            self.process.wait(timeout=EXIT_LIMIT)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise Failure("the player did not end within %.0f s" % EXIT_LIMIT)
        check(self.process.returncode == 0, "exit status %d: %s" % (self.process.returncode, self.stderr_text()))
        return time.monotonic() - since

    def stderr_text(self):
        """What the player wrote to its standard error stream, once it has ended."""
        if self.process.poll() is None:
            return "(still running)"
        if self.said is None:
            self.said = self.process.stderr.read().decode(errors="replace")
        return self.said


class Recording:
    """The samples of the WAV file the player wrote."""

    def __init__(self, path):
        with wave.open(str(path)) as wav:
            check(wav.getsampwidth() == 2, "not 16-bit samples")
            self.rate = wav.getframerate()
            self.channels = wav.getnchannels()
            self.samples = array.array("h", wav.readframes(wav.getnframes()))
        check(len(self.samples) * 2 + 44 == path.stat().st_size, "the WAV header's sizes do not match the file")
        self.seconds = len(self.samples) / self.channels / self.rate

    def peak(self, start, end):
        first = max(0, int(start * self.rate)) * self.channels
        last = min(len(self.samples), int(end * self.rate) * self.channels)
        check(last > first, "the recording (%.2f s) does not reach %.2f s" % (self.seconds, start))
        return max(abs(s) for s in self.samples[first:last])


def expect_sound(recording, start, end, what):
    peak = recording.peak(start, end)
    check(peak >= SOUND, "%s: peak %d from %.2f s to %.2f s, expected music" % (what, peak, start, end))


def expect_silence(recording, start, end, what):
    peak = recording.peak(start, end)
    check(peak <= SILENCE, "%s: peak %d from %.2f s to %.2f s, expected silence" % (what, peak, start, end))


def play_stop_exit(program, folder):
    # The name is a file to open, never shell text: if a shell saw it,
    # files named PWNED* would appear. It also holds spaces and non-ASCII
    # bytes (Shift-JIS and UTF-8).
    name = b"my song; touch PWNED1 $(touch PWNED2) `touch PWNED3` 'q' \x83\x65\x81\x5b \xe6\x9b\xb2.mid"
    song = os.fsencode(str(folder)) + b"/" + name
    with open(song, "wb") as out:
        out.write(midi_files.notes_file([(60 + i % 12, 960, 0) for i in range(20)]))  # ten seconds
    player = Player(program, folder)
    player.wait_until_rendering()
    played = player.send(b"P", song)
    time.sleep(1.5)
    stopped = player.send(b"S")
    time.sleep(2.0)
    player.wait_for_exit(player.send(b"X") + player.start)
    recording = Recording(player.wav)
    expect_sound(recording, played + 0.3, stopped, "after P")
    expect_silence(recording, stopped + 0.6, recording.seconds, "after S")
    check(recording.seconds >= stopped + 1.5, "the recording ends %.2f s after S" % (recording.seconds - stopped))
    check(not list(folder.glob("PWNED*")), "a shell ran the file name")
    check(player.stderr_text() == "", "the player said: " + player.stderr_text())


def once_and_repeat(program, folder):
    song = folder / "short.mid"
    song.write_bytes(midi_files.notes_file([(72, 240, 240)]))  # a quarter second of sound, then as much rest
    player = Player(program, folder)
    player.wait_until_rendering()
    once = player.send(b"P", bytes(song))
    time.sleep(2.8)
    repeated = player.send(b"R", bytes(song))
    time.sleep(2.6)
    player.wait_for_exit(player.send(b"X") + player.start)
    recording = Recording(player.wav)
    expect_sound(recording, once, once + 1.0, "P plays")
    expect_silence(recording, once + 2.0, repeated, "P plays once")
    expect_sound(recording, repeated + 1.4, repeated + 1.9, "R still plays after two rounds")
    expect_sound(recording, repeated + 1.9, repeated + 2.4, "R still plays after three rounds")


def parent_gone(program, folder):
    parent = subprocess.Popen(["sleep", "60"])
    player = Player(program, folder, ["--parent", str(parent.pid)])
    player.wait_until_rendering()
    time.sleep(1.5)
    check(player.process.poll() is None, "the player ended while its parent ran")
    parent.kill()
    parent.wait()
    took = player.wait_for_exit(time.monotonic())
    check(took < 2.5, "the player ended %.1f s after its parent" % took)
    check(Recording(player.wav).seconds > 1.5, "the recording was not closed properly")


def parent_died_unreaped(program, folder):
    """The parent ends but stays a zombie (nobody collects it yet), so its
    process id still exists: the player, which was its child, sees that it
    has been handed to another parent. This script becomes that parent (a
    subreaper), so it can collect the player and read its exit status."""
    libc = ctypes.CDLL(None, use_errno=True)
    PR_SET_CHILD_SUBREAPER = 36
    check(libc.prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0) == 0, "cannot become a subreaper")
    wav = folder / "out.wav"
    script = '"$0" --signal "$1" --parent $$ --output-file "$2" 2>/dev/null & echo $!; sleep 1.5'
    shell = subprocess.Popen(["sh", "-c", script, program, str(folder / "sig"), str(wav)], stdout=subprocess.PIPE)
    pid = int(shell.stdout.readline())
    time.sleep(1.2)
    os.kill(pid, 0)  # raises when the player has ended while its parent ran
    # The shell ends now and is left uncollected; the player comes to this
    # script once it has.
    end = time.monotonic() + 0.3 + 2.5
    while True:
        try:
            done, status = os.waitpid(pid, os.WNOHANG)
        except ChildProcessError:
            done = 0
        if done:
            break
        check(time.monotonic() < end, "the player still runs after its parent ended")
        time.sleep(0.05)
    check(os.waitstatus_to_exitcode(status) == 0, "exit status %d" % os.waitstatus_to_exitcode(status))
    with open("/proc/%d/stat" % shell.pid) as stat:
        check(stat.read().split(") ")[1].startswith("Z"), "the parent was not left a zombie")
    shell.wait()
    check(Recording(wav).seconds > 1.0, "the recording was not closed properly")


def without_sound_font(program, folder):
    song = folder / "long.mid"
    song.write_bytes(midi_files.notes_file([(60, 960, 0)] * 10))
    player = Player(program, folder, ["--sound-font", str(folder / "missing.sf2")])
    player.wait_until_rendering()
    player.send(b"P", bytes(song))
    time.sleep(1.0)
    player.send(b"S")
    time.sleep(0.3)
    player.wait_for_exit(player.send(b"X") + player.start)
    recording = Recording(player.wav)
    expect_silence(recording, 0, recording.seconds, "without a sound font")
    lines = player.stderr_text().splitlines()
    check(len(lines) == 1 and "missing.sf2" in lines[0], "the player said: %r" % lines)


def without_audio_device(program, folder):
    """No --output-file, and the sound servers' and ALSA's configuration
    pointed at nothing, so no device opens even where there is a sound
    card. The player still obeys every command."""
    song = folder / "long.mid"
    song.write_bytes(midi_files.notes_file([(60, 960, 0)] * 10))
    env = dict(os.environ, PULSE_SERVER="unix:" + str(folder / "no-server"), ALSA_CONFIG_PATH="/dev/null")
    write_signal(folder / "sig", b"R", bytes(song))
    player = Player(program, folder, env=env, output=False)
    time.sleep(1.0)
    player.send(b"S")
    time.sleep(0.3)
    player.send(b"P", bytes(song))
    time.sleep(0.3)
    player.wait_for_exit(player.send(b"X"))
    lines = player.stderr_text().splitlines()
    check(len(lines) == 1 and "audio device" in lines[0], "the player said: %r" % lines)


CASES = {f.__name__: f for f in (play_stop_exit, once_and_repeat, parent_gone, parent_died_unreaped,
                                 without_sound_font, without_audio_device)}


def main():
    case, program = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory(prefix="vorda-midi-test-") as tmp:
        try:
            CASES[case](program, pathlib.Path(tmp))
        except Failure as failure:
            print("FAIL:", failure)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
