"""What every result shares: the JSON document the program writes."""

import json as _json
import os as _os
import secrets as _secrets

# Attempts at a fresh name for the temporary file before giving up.
_NAME_ATTEMPTS = 100

# Characters written to a file in one call: milliseconds of work.
_WRITE_PIECE = 1 << 20


class DocumentResult:
    """A result held as the text of the program's --json document, or as
    the engine's run, which formats that text on first use (``run.json()``)."""

    def __init__(self, json_text, run=None):
        self._run = run
        self._text = json_text

    @property
    def json(self):
        """The document's text."""
        if self._text is None:
            self._text = self._run.json()
        return self._text

    def to_json(self, path=None):
        """Writes the JSON document to ``path`` (when given); returns its text.

        The file is written whole beside ``path`` and then renamed over it,
        so that a failed write leaves whatever was there before. It gets the
        mode a new file gets from the process's umask (0644 under 022)."""
        if path is not None:
            folder = _os.path.dirname(_os.fspath(path)) or "."
            descriptor, temporary = _create_beside(folder)
            try:
                with open(descriptor, "w", encoding="utf-8") as out:
                    # A piece at a time: Ctrl-C is heard between pieces, not
                    # only after hundreds of megabytes.
                    for start in range(0, len(self.json), _WRITE_PIECE):
                        out.write(self.json[start:start + _WRITE_PIECE])
                    out.flush()
                    _os.fsync(out.fileno())
                _os.replace(temporary, path)
            except BaseException:
                _os.unlink(temporary)
                raise
        return self.json

    def document(self):
        """The JSON document read into Python objects (a new copy each call)."""
        return _json.loads(self.json)


def _create_beside(folder):
    """A new file of a fresh name in `folder`, open for writing: (descriptor,
    path). Created with mode 0666 for the kernel to apply the umask to, as
    every program does: the umask is process-wide, and setting it even for
    a moment to learn it would change the files other threads create."""
    flags = _os.O_WRONLY | _os.O_CREAT | _os.O_EXCL | getattr(_os, "O_CLOEXEC", 0)
    for _ in range(_NAME_ATTEMPTS):
        temporary = _os.path.join(folder, f".dilemma-{_secrets.token_hex(8)}")
        try:
            return _os.open(temporary, flags, 0o666), temporary
        except FileExistsError:
            continue
    raise FileExistsError(f"no fresh temporary name in {folder}")
