"""What every result shares: the JSON document the program writes."""

import json as _json
import os as _os
import tempfile as _tempfile

# Characters written to a file in one call: milliseconds of work.
_WRITE_PIECE = 1 << 20


class DocumentResult:
    """A result held as the text of the program's --json document."""

    def __init__(self, json_text):
        self.json = json_text

    def to_json(self, path=None):
        """Writes the JSON document to ``path`` (when given); returns its text.

        The file is written whole beside ``path`` and then renamed over it,
        so that a failed write leaves whatever was there before."""
        if path is not None:
            folder = _os.path.dirname(_os.fspath(path)) or "."
            descriptor, temporary = _tempfile.mkstemp(prefix=".dilemma-", dir=folder)
            try:
                with open(descriptor, "w", encoding="utf-8") as out:
                    # A piece at a time: Ctrl-C is heard between pieces, not
                    # only after hundreds of megabytes.
                    for start in range(0, len(self.json), _WRITE_PIECE):
                        out.write(self.json[start:start + _WRITE_PIECE])
                    out.flush()
                    _os.fsync(out.fileno())
                _os.chmod(temporary, 0o666 & ~_current_umask())
                _os.replace(temporary, path)
            except BaseException:
                _os.unlink(temporary)
                raise
        return self.json

    def document(self):
        """The JSON document read into Python objects (a new copy each call)."""
        return _json.loads(self.json)


def _current_umask():
    mask = _os.umask(0)
    _os.umask(mask)
    return mask
