"""doc/spatial_figures.py, run as a reader would: the kaleidoscope of a
single defector keeps the lattice's symmetry, and the share figure is a
picture of plotted lines."""

import os
import pathlib
import subprocess
import sys

import numpy as np
import pytest

image = pytest.importorskip("matplotlib.image", reason="the example needs python3-matplotlib")

SCRIPT = pathlib.Path(__file__).resolve().parents[2] / "doc" / "spatial_figures.py"


@pytest.fixture(scope="module")
def drawn(tmp_path_factory):
    """The script's two pictures, written into a fresh folder."""
    folder = tmp_path_factory.mktemp("spatial")
    subprocess.run([sys.executable, str(SCRIPT), str(folder),
                    "--program", os.environ["DILEMMA_EVOLVE"]], check=True)
    return folder / "spatial_kaleidoscope.png", folder / "spatial_shares.png"


def test_the_kaleidoscope_keeps_the_lattice_symmetry(drawn):
    """One defector in the centre of an odd lattice with fixed edges: the
    lattice and the rules look the same in every mirror of the square, so
    each generation does too."""
    pixels = image.imread(drawn[0])[:, :, :3]
    assert pixels.shape[0] == pixels.shape[1] == 99 * 5
    for mirrored in (pixels[::-1], pixels[:, ::-1], pixels.transpose(1, 0, 2),
                     pixels[::-1, ::-1].transpose(1, 0, 2)):
        assert np.array_equal(pixels, mirrored)
    # The four colours, and nothing else: blue, red, green, yellow.
    colours = {tuple(np.round(pixel * 255).astype(int)) for pixel in pixels.reshape(-1, 3)}
    assert colours == {(0, 0, 255), (255, 0, 0), (0, 192, 0), (255, 255, 0)}


def test_the_shares_are_a_picture_of_lines(drawn):
    pixels = image.imread(drawn[1])
    height, width = pixels.shape[:2]
    assert 600 <= width <= 2000 and 300 <= height <= 1500
    colours = {tuple(pixel) for pixel in pixels.reshape(-1, pixels.shape[2])[::7]}
    assert len(colours) > 50
