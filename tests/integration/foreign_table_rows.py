"""Rows of the foreign-constructs table (foreign_constructs.py) for the table records, the
class list and older files: (name, make) pairs, make(path) writing the DXF."""
ROWS = []
