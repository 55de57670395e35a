// Tests for console/output_unit: see the test bodies.
