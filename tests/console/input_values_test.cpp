// Tests for console/input_values: see the test bodies.
