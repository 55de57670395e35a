"""The progress bar of a long run: tqdm's, when tqdm is installed."""

import contextlib as _contextlib
import warnings as _warnings


@_contextlib.contextmanager
def progress_bar(shown, description, unit):
    """Yields the on_progress(done, total) function for the engine, or None
    when no bar is to be shown; the bar is closed on the way out, also when
    the run fails or is interrupted."""
    if not shown:
        yield None
        return
    try:
        import tqdm as _tqdm
    except ImportError:
        _warnings.warn("progress=True shows a bar only when tqdm is installed "
                       "(apt-get install python3-tqdm)", stacklevel=4)
        yield None
        return
    bar = None

    def on_progress(done, total):
        nonlocal bar
        if bar is None:
            bar = _tqdm.tqdm(total=total, desc=description, unit=unit)
        bar.update(min(done, total) - bar.n)

    try:
        yield on_progress
    finally:
        if bar is not None:
            bar.close()
