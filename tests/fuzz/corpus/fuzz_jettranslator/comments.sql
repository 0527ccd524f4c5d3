select nombre /* true */ from Opciones where nombre = 'it''s' -- like false
 or nombre is null