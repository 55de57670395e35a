"""What every result shares: the JSON document the program writes."""

import json as _json


class DocumentResult:
    """A result held as the text of the program's --json document."""

    def __init__(self, json_text):
        self.json = json_text

    def to_json(self, path=None):
        """Writes the JSON document to ``path`` (when given); returns its text."""
        if path is not None:
            with open(path, "w", encoding="utf-8") as out:
                out.write(self.json)
        return self.json

    def document(self):
        """The JSON document read into Python objects (a new copy each call)."""
        return _json.loads(self.json)
