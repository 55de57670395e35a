// Tests for console/record_writer: see the test bodies.
