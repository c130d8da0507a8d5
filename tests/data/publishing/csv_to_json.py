# Reads a CSV file with Python's csv module (strict: a stray quote is an error) and prints its records as a JSON
# array of arrays of fields. Exits 1 when the file does not parse.
import csv
import json
import sys

with open(sys.argv[1], encoding='utf-8', newline='') as f:
    print(json.dumps(list(csv.reader(f, strict=True))))
