// Tests for console/real_values: see the test bodies.
