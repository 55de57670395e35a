// Tests for console/fatal_error: see the test bodies.
